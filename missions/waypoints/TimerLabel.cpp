#include "missions/waypoints/TimerLabel.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "missions/waypoints/TimeCondition.h"

#include <algorithm>
#include <cstdio>

namespace wh {

std::string TimerLabel::Format(int seconds) {
  const int s = std::max(seconds, 0);
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d", s / secondsPerMinute, s % secondsPerMinute);
  return text;
}

void TimerLabel::onEnable() {
  if (_timer) return;
  Log::error("No TimeCondition");
  node()->setActive(false);
}

void TimerLabel::start() {
  if (!_label) _label = node()->getComponent<Text>();
}

void TimerLabel::update() { Refresh(); }

void TimerLabel::Refresh() {
  if (!_label) _label = node()->getComponent<Text>();
  if (!_timer || !_label || !_timer->Started()) return;
  const int r = _timer->RemainingTime();
  if (r == shown_) return;
  shown_ = r;
  _label->text = Format(r);
  if (r <= kRedFrom) _label->color = kRed;
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(TimerLabel, [](auto& t) {
  t.field("_timer", &TimerLabel::_timer);
  t.field("_label", &TimerLabel::_label);
})
