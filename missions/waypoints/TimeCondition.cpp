#include "missions/waypoints/TimeCondition.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "missions/waypoints/TimerLabel.h"
#include "missions/waypoints/TimerStarter.h"

#include <cmath>

namespace wh {

namespace {
float gameTime(const Component& c) { return static_cast<float>(c.engine()->time().time); }
}  // namespace

int TimeCondition::RemainingTime() const {
  if (!Started()) return kNotStarted;
  return static_cast<int>(std::trunc(_timeLimit - _elapsedTime));
}

void TimeCondition::onEnable() {
  if (!_startTrigger) {
    Log::error("TimeCondition: no start trigger; the countdown never starts");
    return;
  }
  listened_ = _startTrigger;
  handler_ = _startTrigger->StartReached.add([this] { StartTimer(); });
}

void TimeCondition::onDisable() {
  if (listened_) listened_->StartReached.remove(handler_);
  listened_ = nullptr;
}

void TimeCondition::StartTimer() {
  _timeStart = gameTime(*this);
  _elapsedTime = 0.0f;
  _timeLimit = static_cast<float>(_timeLimitInSeconds);
  if (!_label) _label = engine()->findObjectOfType<TimerLabel>(true);
  if (_label) {
    _label->Timer(this);
    _label->node()->setActive(true);
    _label->Refresh();
  }
}

void TimeCondition::update() {
  _elapsedTime = gameTime(*this) - _timeStart;
  if (_timeLimit <= _elapsedTime) IsConditionMet(true);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(TimeCondition, [](auto& t) {
  t.base("MissionCondition");
  t.field("_timeLimitInSeconds", &TimeCondition::_timeLimitInSeconds);
  t.field("_startTrigger", &TimeCondition::_startTrigger);
  t.field("_label", &TimeCondition::_label);
})
