#pragma once
// Runs the game loop without a window on the virtual clock: deterministic,
// silent, input only from scripts. Used by tests, CI and machines without a display.
#include "missions/bot/BotGoals.h"

#include <string>

namespace wh {

struct HeadlessOptions {
  std::string scene;      ///< registered scene name; empty: build index 0
  std::string sceneFile;  ///< a scene file outside the registry
  double seconds = 10;    ///< virtual seconds to run
  float frameSeconds = 1.0f / 60.0f;
  std::string script;  ///< script file to play (docs/scripts.md) instead of running for `seconds`
  int plane = -1;      ///< aircraft index the run starts with; -1: the scene's
  int mission = -1;         ///< mission the run goes to from the menu; -1: none (the menu waits)
  std::string missionsFile; ///< scene file of missions added to every Game scene; empty: none
  bool bot = false;    ///< fly the running mission with the bot until it ends (BotDriver.h), at most `seconds`
  BotGoal botGoal = BotGoal::Win;  ///< what the bot sets out to do (BotGoals.h)
};

/// Returns the process exit code: 0, or 1 after printing the load error or the failed script step;
/// with `bot`: 0 won, 1 lost or not ended, 2 nothing provides the mission's targets.
int runHeadless(const HeadlessOptions& options);

}  // namespace wh
