#pragma once
// ConditionWaypoints: a course, met when its waypoints have been reached in
// order. Only the due waypoint's node is active and listened to, and the
// mission carries one CheckPoint mark for it, "Waypoint_<condition>_<index>"
// (the condition's number counts every course started in the run, so marks
// stay unique across mission loads). Waypoints other than the first are
// expected inactive in the scene; an empty list logs "Waypoint list empty."
// and the condition can never be met. Each waypoint reached plays the
// player's checkpoint sound (its SoundManager, if it has one).
#include "missions/core/MissionCondition.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wh {

class Mission;
class MissionWaypoint;

class ConditionWaypoints : public MissionCondition {
 public:
  static inline int ConditionCount = 0;  ///< courses started in this run

  std::vector<MissionWaypoint*> Waypoints;
  int _currentWaypoint = 0;  ///< index of the due waypoint
  int _conditionID = 0;
  Mission* Parent = nullptr;  ///< the Mission on the same node, if any

  void start() override;
  void OnWaypointReached();

  /// The due waypoint; null once met, or with an empty list.
  MissionWaypoint* DueWaypoint() const;
  /// "Waypoint_<_conditionID>_<index>".
  std::string MarkID(int index) const;

 private:
  void listen();
  std::uint64_t handler_ = 0;
  MissionWaypoint* listened_ = nullptr;
};

}  // namespace wh
