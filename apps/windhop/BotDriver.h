#pragma once
// windhop --bot: before every frame, the running mission's due target (from
// makeMissionTargets, which the missions library registers) goes to a
// BotPilot on the player aircraft; once the mission's outcome is set, one
// line says what happened and the run ends with 0 when won, 1 when lost.
// With a goal other than the win (BotGoals.h) the targets are the goal's and
// a second line says whether it was met; a star goal missed ends with 1.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "missions/bot/BotGoals.h"

namespace wh {

class BotPilot;
class Engine;

class BotDriver {
 public:
  /// The driver for the engine's active scene; null, with `error` set, when
  /// nothing provides mission targets for it.
  static std::unique_ptr<BotDriver> make(Engine& engine, BotGoal goal, std::string& error);
  ~BotDriver();

  /// Call before each frame: hands the due target to the pilot; once the
  /// mission has ended, prints the result line and answers the exit status.
  std::optional<int> beforeFrame();
  /// The line for a run that had not ended after `seconds` of game time (exit 1).
  std::string timedOut(double seconds) const;

  /// A script's bot step: the bot flies the running mission for the goal
  /// named `goal` until it ends, at most `seconds` of game time, each frame
  /// run by `frame`; empty when the goal was met, else what happened.
  static std::string fly(Engine& engine, const std::string& goal, double seconds, const std::function<void()>& frame);

 private:
  BotDriver(Engine& engine, BotGoal goal, std::unique_ptr<GoalTargets> source);
  /// After a scene change (the menu's way into a mission passes through
  /// Startup and Menu), the source and the pilot belong to the new scene.
  void follow();
  void trace();
  int stars() const;
  int gold() const;

  Engine& engine_;
  BotGoal goal_;
  std::unique_ptr<GoalTargets> source_;
  BotPilot* pilot_ = nullptr;
  int starsBefore_ = 0, goldBefore_ = 0;
  double lastTrace_ = -1;      ///< s of game time of the last trace line
  bool counted_ = false;       ///< stars and gold before the mission taken
  bool prepared_ = false;      ///< the pilot's settings set for the goal
  bool goalMet_ = false;       ///< once ended: won (lost, for the lose goal) and the goal's own check held
  bool sceneChanged_ = false;  ///< set by the scene manager, taken by follow()
  std::uint64_t loadedId_ = 0;
};

}  // namespace wh
