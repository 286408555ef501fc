#pragma once
// BotFire: the mission bot's fire-fighting, for BotPilot.
//
// The targets (for MissionTargets): in a mission with a FirefightMissionSetup,
// a Scoop over the first ScoopWaypoint of the mission while its water gun has
// a tank and the tank is empty, else a Drop over the first fire still burning
// (an active CargoTrigger of the mission's WIN DropCargoCondition) with no
// drop falling over it, along the fire node's forward axis. A Scoop's position is the stretch's centre on the
// water, its radius half the stretch's length; a Drop's radius is half the
// fire's smaller ground extent.
//
// The flying: a Scoop is flown along its line, down a shallow path onto the
// water, `kSkimHeight` above the resting height on the water at
// `kScoopSpeed`, and climbed out of once filled (the next target is a fire);
// a Drop is flown along its line `kDropHeight` over the fire's ground, and
// the water is released once the gun is over the fire's middle half and at
// least `kLowestRelease` over its ground. A drop
// leaves the gun with no speed of its own but 10 m/s down (Water), so the
// release point is the fire itself: no lead for the aircraft's speed. One
// release a pass at most, and none closer than the drop button's 1 s apart.
//
// Units: m, m/s, s. Allocates nothing in the fixed step.
#include "missions/bot/BotTarget.h"

#include <optional>

namespace wh {

class BotPilot;
class Mission;
class Node;
class WaterGun;

/// The due target of a fire-fighting mission; empty for any other mission, or with every fire out.
std::optional<BotTarget> dueFireTarget(const Mission& mission);
/// A ScoopWaypoint's node as a Scoop target.
BotTarget scoopTarget(const Node& scoop);

class BotFire {
 public:
  static constexpr float kDropHeight = 42;    ///< m over the fire's ground: the drop's collider comes on 15 m down
  static constexpr float kLowestRelease = 36; ///< m: lower, the collider would come on inside the 20 m fire
  static constexpr float kSkimHeight = 4;     ///< m over the resting height on the water (the root; the stretch is 8 m tall)
  static constexpr float kScoopGlide = 0.05f; ///< m of height per m down to the skim
  static constexpr float kScoopSpeed = 52;    ///< m/s: over a ScoopWaypoint's 30 m/s least, and clear of the water bomber's stall
  static constexpr double kDropInterval = 1;  ///< s between releases

  /// Flies `t` when it is the bot's to fly (a Scoop; a Drop with a water gun on
  /// the aircraft); false leaves it to the pilot.
  bool fly(BotPilot& pilot, const BotTarget& t);
  int releases() const { return releases_; }

 private:
  void scoop(BotPilot& p, const BotTarget& t);
  void drop(BotPilot& p, const BotTarget& t, WaterGun& gun);

  WaterGun* gun_ = nullptr;
  bool looked_ = false;       // the aircraft was searched for a gun
  double lastRelease_ = -1e9; // s of game time
  Vec3 passedTarget_{1e9f};   // the Drop target released on in this pass
  int releases_ = 0;
};

}  // namespace wh
