/*
 * Counts deliveries at a list of targets and meets the condition when enough have arrived. start
 * gives the condition its number, subscribes to the targets and, for a WIN condition, puts up
 * their marks; each CargoReceived event then runs through OnCargoReceived. Subscriptions are
 * dropped on disable and taken up again on enable, while _hits keeps its value.
 */
#include "missions/cargo/DropCargoCondition.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "missions/achievements/Achievements.h"
#include "missions/cargo/CargoTrigger.h"
#include "missions/core/Mission.h"
#include "missions/fire/WaterUi.h"

namespace wh {

std::string DropCargoCondition::MarkID(int position) const {
  return "DropOff" + std::to_string(_conditionID) + "_" + std::to_string(position);
}

void DropCargoCondition::start() {
  Parent = node()->getComponent<Mission>();
  // The counter is shared by all conditions, so two of them in one mission never use the same mark
  // names: target 2 of condition 3 is "DropOff3_2".
  _conditionID = ConditionCount++;
  started_ = true;
  if (_triggers.empty()) Log::error("DropCargoCondition on '" + node()->name() + "': no targets; it can never be met");
  listen();
  if (!Parent || Type != ConditionType::WIN) return;
  for (std::size_t k = 0; k < _triggers.size(); ++k)
    if (_triggers[k]) Parent->AddLandMark(MarkID(static_cast<int>(k) + 1), _triggers[k]->node()->position(), MissionType::Drop);
}

void DropCargoCondition::onEnable() {
  // Before start has run there is nothing to do here, as start subscribes itself.
  if (started_) listen();
}

void DropCargoCondition::listen() {
  // A second subscription would count each delivery twice.
  if (!listened_.empty()) return;
  for (CargoTrigger* t : _triggers)
    if (t) listened_.push_back({t, t->lifetime(), t->CargoReceived.add([this](CargoTrigger* r) { OnCargoReceived(r); })});
}

void DropCargoCondition::onDisable() {
  // A target may be destroyed before this condition; its weak pointer has then expired and the
  // trigger must not be touched.
  for (const Listened& l : listened_)
    if (!l.alive.expired()) l.trigger->CargoReceived.remove(l.handler);
  listened_.clear();
}

void DropCargoCondition::OnCargoReceived(CargoTrigger* trigger) {
  ++_hits;
  // The served target is used up: its mark goes, so the radar shows only the targets left.
  if (Parent && Type == ConditionType::WIN)
    for (std::size_t k = 0; k < _triggers.size(); ++k)
      if (_triggers[k] == trigger) Parent->RemoveLandMark(MarkID(static_cast<int>(k) + 1));
  if (WaterIndicator* left = node()->getComponent<WaterIndicator>()) left->SpendCharge();
  if (Node* a = engine()->find("AchievementManager"))
    if (Achievements* achievements = a->getComponent<Achievements>()) achievements->OnHitTarget();
  // Kept last: meeting the condition can end the mission, which switches this node off and clears
  // the subscriptions.
  if (_hits >= _targetAmount) IsConditionMet(true);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(DropCargoCondition, [](auto& t) {
  t.base("MissionCondition");
  t.field("_targetAmount", &DropCargoCondition::_targetAmount);
  t.field("_triggers", &DropCargoCondition::_triggers);
  t.field("_hits", &DropCargoCondition::_hits);
})
