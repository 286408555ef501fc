#pragma once
// Runs the game in a window: real time, SDL input, OpenGL drawing, OpenAL
// sound. Also the screenshot mode (a fixed 60 frames per second clock, the
// frame after N seconds written as PNG, offscreen so no display is needed)
// and the benchmark mode (N frames as fast as they go, then frames per second
// and the split between simulation and drawing).
#include "missions/bot/BotGoals.h"

#include <string>

namespace wh {

struct ClientRunOptions {
  std::string scene;       ///< registered scene name; empty: build index 0
  std::string sceneFile;   ///< a scene file outside the registry
  double seconds = 0;      ///< stop after this many seconds (0: until quit); screenshots: default 2
  std::string screenshot;  ///< PNG file to write the last frame to
  int benchFrames = 0;     ///< frames to measure (0: no benchmark)
  int width = 1280;        ///< px
  int height = 720;        ///< px
  bool offscreen = false;  ///< no visible window (implied by screenshots and by a missing display)
  std::string script;      ///< script file to play (docs/scripts.md); the window then takes no input of its own
  int plane = -1;          ///< aircraft index the run starts with; -1: the scene's
  int mission = -1;         ///< mission the run goes to from the menu; -1: none (the menu waits)
  std::string missionsFile; ///< scene file of missions added to every Game scene; empty: none
  bool bot = false;        ///< fly the running mission with the bot (BotDriver.h), watched in the window
  BotGoal botGoal = BotGoal::Win;  ///< what the bot sets out to do (BotGoals.h)
};

/// Returns the process exit code.
int runClient(const ClientRunOptions& options);

/// Whether an X11 or Wayland display is reachable through the environment.
bool displayAvailable();

}  // namespace wh
