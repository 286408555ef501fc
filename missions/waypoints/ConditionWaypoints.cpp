#include "missions/waypoints/ConditionWaypoints.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "game/sound/SoundManager.h"
#include "missions/core/Mission.h"
#include "missions/waypoints/MissionWaypoint.h"

namespace wh {

std::string ConditionWaypoints::MarkID(int index) const {
  return "Waypoint_" + std::to_string(_conditionID) + "_" + std::to_string(index);
}

MissionWaypoint* ConditionWaypoints::DueWaypoint() const {
  const bool due = _currentWaypoint >= 0 && _currentWaypoint < static_cast<int>(Waypoints.size());
  return due ? Waypoints[static_cast<std::size_t>(_currentWaypoint)] : nullptr;
}

void ConditionWaypoints::start() {
  _conditionID = ConditionCount++;
  Parent = node()->getComponent<Mission>();
  if (Waypoints.empty()) {
    Log::error("Waypoint list empty.");
    return;
  }
  listen();
}

void ConditionWaypoints::listen() {
  MissionWaypoint* w = DueWaypoint();
  if (!w) return;
  listened_ = w;
  handler_ = w->WaypointReached.add([this] { OnWaypointReached(); });
  w->node()->setActive(true);
  if (Parent) Parent->AddLandMark(MarkID(_currentWaypoint), w->node()->position(), MissionType::CheckPoint);
}

void ConditionWaypoints::OnWaypointReached() {
  if (!listened_) return;
  listened_->WaypointReached.remove(handler_);
  listened_->node()->setActive(false);
  listened_ = nullptr;
  if (Parent) Parent->RemoveLandMark(MarkID(_currentWaypoint));
  if (Node* player = Parent ? Parent->Player() : nullptr)
    if (SoundManager* sound = player->getComponentInChildren<SoundManager>()) sound->CheckPoint();
  ++_currentWaypoint;
  if (_currentWaypoint >= static_cast<int>(Waypoints.size())) {
    IsConditionMet(true);
    return;
  }
  listen();
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(ConditionWaypoints, [](auto& t) {
  t.base("MissionCondition");
  t.field("Waypoints", &ConditionWaypoints::Waypoints);
  t.field("_currentWaypoint", &ConditionWaypoints::_currentWaypoint);
})
