#pragma once
// The small shared vocabulary of missions: what a map mark is (also the index
// of the radar's icon table), how a condition ends a mission, and the data of
// a mark event.
#include "engine/core/Math.h"

#include <string>

namespace wh {

/// Kind of a map mark; indexes the mission manager's `Meta` icon table.
enum class MissionType { CheckPoint = 0, Ring = 1, Deliver = 2, Drop = 3, TimeAttack = 4, Rescue = 5, None = 6 };
inline constexpr int kMissionTypeCount = 7;

/// What a condition does to its mission when it becomes met.
enum class ConditionType { SECONDARY = 0, WIN = 1, LOSE = 2 };

/// Analytics vocabulary of mission events (the spelling "Succes" is the label sent).
enum class MissionAction { Started = 0, Ended = 1 };
enum class MissionResult { Failed = 0, Succes = 1 };

/// A map mark added or removed. Removal events carry only the id; the other
/// fields keep their defaults.
struct LandmarkMessageEvent {
  std::string MarkID;                          ///< unique per mark, e.g. "Waypoint_0_3"
  MissionType Objective = MissionType::CheckPoint;
  Vec3 Position{0, 0, 0};                      ///< world position, m
};

}  // namespace wh
