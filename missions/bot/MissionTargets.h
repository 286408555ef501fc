#pragma once
// The bot's view of the running mission: the Mission that is active in the
// scene (or the last one that ended), its due target and its outcome.
//
// Due target, in this order: the start gate of a TimeCondition not yet
// passed (fly through); else, but in a fire-fighting mission, the first
// target not yet served of a WIN DropCargoCondition (drop on it); else the
// due waypoint of the mission's ConditionWaypoints (a LandWaypoint to land
// in, a ScoopWaypoint to skim, any other to fly through); else a
// fire-fighting mission's scoop or fire (dueFireTarget, BotFire.h).
// Position and forward are the waypoint node's; the radius is half the
// trigger's opening across the forward axis for a gate, half its smaller
// ground extent for a landing zone or a drop target (a sphere's radius for either).
#include "missions/bot/BotTarget.h"

namespace wh {

class Mission;
class Scene;

class MissionTargets : public BotTargetSource {
 public:
  explicit MissionTargets(Scene& scene);
  std::optional<BotTarget> dueTarget() override;
  std::optional<bool> outcome() override;

  /// The mission followed: the first active one found, kept once found.
  Mission* mission();

 private:
  Scene& scene_;
  Mission* mission_ = nullptr;
  std::optional<bool> outcome_;
};

}  // namespace wh
