/*
 * Runs a session without a window on a clock that moves by a fixed frameSeconds per frame, and
 * returns the exit code. runHeadless prepares the scene manager, loads one scene and then plays a
 * script, lets a bot fly, or just runs for the given seconds; a script takes precedence over a
 * bot. The start choices and listeners go in before the scene loads, because the load is what sets
 * them off.
 */
#include "HeadlessRunner.h"
#include "MissionStart.h"

#include "ads/channel/ChannelHost.h"
#include "BotDriver.h"

#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiScript.h"
#include "engine/ui/UiTestDriver.h"
#include "game/flow/GameManager.h"

#include <cstdio>

namespace wh {

int runHeadless(const HeadlessOptions& options) {
  UiScript script;
  if (!options.script.empty())
    if (std::string err = script.load(options.script); !err.empty()) {
      std::fprintf(stderr, "windhop: %s\n", err.c_str());
      return 1;
    }
  Engine engine;
  // The channel's host (--channel-host), or the Pc platform when there is none.
  engine.system<ChannelHost>();
  SceneManager& scenes = engine.scenes();
  // Waiting for background loads keeps the machine's loading speed from deciding in which virtual
  // frame a scene appears.
  scenes.setWaitForBackgroundLoads(true);
  std::string err = scenes.registerFromList(ContentPaths::resolve("scenes/scenes.json"));
  if (!err.empty()) {
    std::fprintf(stderr, "windhop: %s\n", err.c_str());
    return 1;
  }
  if (options.plane >= 0) GameManager::StartRunWithPlane(scenes, options.plane);
  startAtMission(scenes, options.mission, options.missionsFile);
  const bool scripted = !options.script.empty();
  if (scripted)
    scenes.sceneLoaded.add([](Scene& s) {
      std::printf("%s\n", UiScript::sceneLine(s).c_str());
      std::fflush(stdout);
    });
  if (!options.sceneFile.empty()) {
    err = scenes.loadSceneFile(options.sceneFile);
    if (!err.empty()) return 1;  // the loader logged the message
  } else {
    bool ok = options.scene.empty() ? scenes.loadScene(scenes.startSceneIndex()) : scenes.loadScene(options.scene);
    if (!ok || !scenes.lastError().empty()) return 1;
  }
  if (scripted) {
    // The seconds option plays no part here: the script's own steps decide how long the run lasts.
    UiTestDriver driver(engine, options.frameSeconds);
    // Only the fly hook is set. There is no screenshot hook, as this run draws nothing.
    UiScript::Hooks hooks;
    hooks.fly = [&engine](const std::string& goal, double seconds, const std::function<void()>& frame) {
      return BotDriver::fly(engine, goal, seconds, frame);
    };
    if (std::string failed = script.run(engine, driver, hooks); !failed.empty()) {
      std::fprintf(stderr, "windhop: %s\n", failed.c_str());
      return 1;
    }
    std::printf("windhop: script %s passed (%zu steps, %.2f s of game time)\n", options.script.c_str(),
                script.steps().size(), engine.time().time);
    return 0;
  }
  if (options.bot) {
    std::unique_ptr<BotDriver> bot = BotDriver::make(engine, options.botGoal, err);
    if (!bot) {
      std::fprintf(stderr, "windhop: %s\n", err.c_str());
      return 2;
    }
    for (;;) {
      // The bot is asked before the time is checked, so a mission that ends in the last allowed
      // frame counts as ended and not as timed out.
      if (std::optional<int> status = bot->beforeFrame()) return *status;
      // This is engine time: a limit of 1800 s at 60 frames per second allows about 108000 frames,
      // however quickly they are computed.
      if (engine.time().time >= options.seconds) {
        std::fprintf(stderr, "windhop: %s\n", bot->timedOut(options.seconds).c_str());
        return 1;
      }
      engine.frame(options.frameSeconds);
    }
  }
  engine.runFor(options.seconds, options.frameSeconds);
  std::size_t nodes = engine.activeScene().roots().size();
  std::printf("windhop: ran scene \"%s\" for %.2f s: %lld frames, %lld fixed steps, %zu root nodes\n",
              engine.activeScene().name().c_str(), engine.time().time,
              static_cast<long long>(engine.time().frameCount), static_cast<long long>(engine.time().fixedStepCount),
              nodes);
  return 0;
}

}  // namespace wh
