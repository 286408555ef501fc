#pragma once
// BotDrops: how the mission bot drops a load on a Drop target. BotPilot
// flies the target's line (its position along `forward`) at `height` m over
// the ground under the target, at `speed`; on the line, each step it works
// out where the hanging load would come down if let go now (the load's own
// fall: the aircraft's velocity, the Cargo's kick down, gravity and the
// load's drag) and presses the drop key, the one the HUD's drop button
// answers to, in the step that point reaches the target's centre, provided it
// lies within `accuracy` of the target's half size across the line. Off the
// line or wide of it, it flies on and comes round again.
//
// Units: m, m/s, s. Main thread; allocates nothing in the fixed step (the load is looked
// for in the scene only every `kLookEvery` steps until found).
#include "engine/core/Math.h"
#include "missions/bot/BotTarget.h"

#include <memory>

namespace wh {

class Cargo;
class Engine;

/// Where a load let go at `from` with `velocity` (m, m/s) comes down on the
/// plane y = `ground` (m), falling under gravity with `drag` (1/s, per step
/// v *= 1 / (1 + dt·drag), as a Rigidbody's) in steps of `dt` s; `seconds`
/// is the fall's time (capped at 60 s for a load that never gets there).
struct LoadFall {
  Vec3 impact{0};
  float seconds = 0;
};
LoadFall predictFall(const Vec3& from, const Vec3& velocity, float ground, float drag, float dt);

/// A Drop target moved off to one side of its own, by three of its half
/// sizes and 60 m: aimed at, the load falls well wide (for a run meant to
/// miss).
BotTarget awayFromTarget(const BotTarget& target);

class BotDrops {
 public:
  static constexpr const char* kDropKey = "v";  ///< DropButton's key
  static constexpr int kLookEvery = 30;         ///< steps between looks for the load

  struct Settings {
    float height = 45;     ///< m over the ground under the target on the run in
    float speed = 0;       ///< m/s on the run in; 0 for the aircraft's cruise speed
    float accuracy = 0.5f; ///< of the target's half size: the most the fall may land off the line
  };
  Settings settings;

  /// The scene's load, if any (looked for now and then; kept while it is switched on).
  Cargo* load(Engine& engine);
  /// Presses the drop key now when the load let go from where it hangs
  /// would come down on `target` (the line along `forward`, whose ground is
  /// at `ground`); releases a key pressed in the step before. True when it pressed.
  bool step(Engine& engine, const BotTarget& target, float ground, const Vec3& velocity, bool linedUp);

 private:
  Cargo* load_ = nullptr;
  std::weak_ptr<const void> loadAlive_;
  int sinceLook_ = kLookEvery;
  bool pressed_ = false;
};

}  // namespace wh
