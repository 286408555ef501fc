/*
 * Runs one session of the game with a client that draws, and turns its outcome into a process exit
 * code. runClient loads the optional script, builds the engine and loads the start scene before it
 * opens the client. It then takes one of four paths, tested in this order: script, screenshot,
 * benchmark, real-time play. The first three advance by a fixed sixtieth of a second, while
 * real-time play measures a clock. A bot that cannot be made gives exit code 2, other setup
 * failures give 1.
 */
#include "ClientRunner.h"
#include "MissionStart.h"

#include "ads/channel/ChannelHost.h"
#include "BotDriver.h"

#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/gl/Client.h"
#include "engine/platform/sdl/SdlLinks.h"
#include "engine/ui/UiScript.h"
#include "engine/ui/UiTestDriver.h"
#include "game/flow/GameManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace wh {
namespace {

// Returns an empty string on success, else the error text. The plane and the mission are handed
// over before a scene loads, because startAtMission only adds listeners and these would miss a
// scene loaded earlier. A scene file takes precedence over a scene name; with neither, the start
// scene index is used.
std::string loadStartScene(Engine& engine, const ClientRunOptions& o) {
  SceneManager& scenes = engine.scenes();
  std::string err = scenes.registerFromList(ContentPaths::resolve("scenes/scenes.json"));
  if (!err.empty()) return err;
  if (o.plane >= 0) GameManager::StartRunWithPlane(scenes, o.plane);
  startAtMission(scenes, o.mission, o.missionsFile);
  if (!o.sceneFile.empty()) return scenes.loadSceneFile(o.sceneFile);
  bool ok = o.scene.empty() ? scenes.loadScene(scenes.startSceneIndex()) : scenes.loadScene(o.scene);
  // The last error is checked even when the load reports success. The manager's own text is
  // preferred, and the general one fills in when there is none.
  if (!ok || !scenes.lastError().empty())
    return scenes.lastError().empty() ? "cannot load scene \"" + o.scene + "\"" : scenes.lastError();
  return {};
}

// A steady clock, so a change of the system time cannot distort a measurement. Only the difference
// between two calls means anything.
double seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool displayAvailable() {
  // A variable that is set but empty counts as no display, hence the look at the first character.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

int runClient(const ClientRunOptions& o) {
  UiScript script;
  if (!o.script.empty())
    if (std::string err = script.load(o.script); !err.empty()) {
      std::fprintf(stderr, "windhop: %s\n", err.c_str());
      return 1;
    }
  Engine engine;
  // The channel's host (--channel-host), or the Pc platform when there is none.
  engine.system<ChannelHost>();
  // Added before the start scene loads, so that its line is printed too. The flush lets a reader
  // at the other end of a pipe see each line at once.
  if (!o.script.empty())
    engine.scenes().sceneLoaded.add([](Scene& s) {
      std::printf("%s\n", UiScript::sceneLine(s).c_str());
      std::fflush(stdout);
    });
  if (std::string err = loadStartScene(engine, o); !err.empty()) {
    std::fprintf(stderr, "windhop: %s\n", err.c_str());
    return 1;
  }
  // Before the window opens: a bot with nothing to fly needs no window.
  std::unique_ptr<BotDriver> bot;
  if (o.bot) {
    std::string err;
    bot = BotDriver::make(engine, o.botGoal, err);
    if (!bot) {
      std::fprintf(stderr, "windhop: %s\n", err.c_str());
      return 2;
    }
  }
  bool shot = !o.screenshot.empty();
  bool bench = o.benchFrames > 0;
  // The last argument, 0, keeps a value that the environment already has.
  if (shot) setenv("WINDHOP_NO_AUDIO", "1", 0);  // a picture needs no sound device
  WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.offscreen = o.offscreen || shot || !displayAvailable();
  // Waiting for the display's refresh would cap the frame rate that a benchmark measures and slow
  // down a picture run.
  wo.vsync = !bench && !shot;
  wo.resizable = !shot && !bench;
  Client client;
  if (std::string err = client.open(engine, wo); !err.empty()) {
    std::fprintf(stderr, "windhop: %s\n", err.c_str());
    return 1;
  }
  // A played game opens the ads' links; scripts, pictures and benchmarks only log them.
  if (!wo.offscreen && o.script.empty() && !bench) openLinksOnTheDesktop();
  // Escape is the game's back button; closing the window quits.
  client.input().quitOnEscape = false;
  const float step = 1.0f / 60.0f;

  if (!o.script.empty()) {
    // The script is the only input, on the fixed 60 frames per second clock.
    client.pumpInput = false;
    UiTestDriver driver(engine, step);
    driver.frameFunction = [&client](float dt) { client.frame(dt); };
    UiScript::Hooks hooks;
    hooks.fly = [&engine](const std::string& goal, double seconds, const std::function<void()>& frame) {
      return BotDriver::fly(engine, goal, seconds, frame);
    };
    // Taking a picture costs one extra frame. That frame is not presented until its pixels have
    // been read, because OpenGL does not guarantee the back buffer's contents after a swap.
    hooks.screenshot = [&client, step](const std::string& file) {
      client.frame(step, false);
      int w = 0, h = 0;
      auto pixels = client.readFrame(&w, &h);
      client.present();
      return writePng(file, w, h, pixels);
    };
    if (std::string failed = script.run(engine, driver, hooks); !failed.empty()) {
      std::fprintf(stderr, "windhop: %s\n", failed.c_str());
      return 1;
    }
    std::printf("windhop: script %s passed (%zu steps)\n", o.script.c_str(), script.steps().size());
    return 0;
  }

  if (shot) {
    // A fixed clock, so the same command gives the same picture.
    double runFor = o.seconds > 0 ? o.seconds : 2.0;
    // Rounds to the nearest whole frame, with at least one: 2 s gives about 120.5, cut to 120, and
    // 0.001 s gives 0.56, cut to 0 and raised to 1.
    int frames = std::max(1, static_cast<int>(runFor / step + 0.5));
    client.pumpInput = false;
    // Runs one frame fewer than wanted, as the last one is drawn below without being presented:
    // 120 frames make 119 passes here. If a frame ends the loop early, the picture is still taken.
    for (int i = 0; i + 1 < frames; ++i)
      if (!client.frame(step)) break;
    client.frame(step, false);
    int w = 0, h = 0;
    auto pixels = client.readFrame(&w, &h);
    client.present();
    if (std::string err = writePng(o.screenshot, w, h, pixels); !err.empty()) {
      std::fprintf(stderr, "windhop: %s\n", err.c_str());
      return 1;
    }
    std::printf("windhop: wrote %s (%d×%d, scene \"%s\", %.2f s, %s)\n", o.screenshot.c_str(), w, h,
                engine.activeScene().name().c_str(), engine.time().time, client.window().rendererName().c_str());
    return 0;
  }

  if (bench) {
    double sim = 0, draw = 0;
    long long calls = 0, triangles = 0, cameras = 0;
    double start = seconds();
    int done = 0;
    for (; done < o.benchFrames; ++done) {
      if (!client.frame(step)) break;
      sim += client.lastTiming().simulationSeconds;
      draw += client.lastTiming().drawingSeconds;
      const RenderStats& r = client.sceneRenderer().stats();
      calls += r.drawCalls;
      triangles += r.triangles;
      cameras += r.cameras;
    }
    double total = seconds() - start;
    // At least 1, so that a run stopped in its first frame does not divide by zero. The counts
    // below are divided as integers: 7 draws over 2 frames print as 3.
    int n = std::max(done, 1);
    // "Other" is the wall time that the two timings leave over: 100 frames in 2 s with 0.5 s of
    // simulation and 1 s of drawing print 5, 10 and 5 ms.
    std::printf(
        "windhop: %d frames at %d×%d in %.2f s: %.1f frames per second; per frame %.2f ms simulation, %.2f ms "
        "drawing, %.2f ms other; %lld cameras, %lld draws, %lld triangles (%s, scene \"%s\")\n",
        done, client.window().width(), client.window().height(), total, done / std::max(total, 1e-9), sim / n * 1000.0,
        draw / n * 1000.0, (total - sim - draw) / n * 1000.0, cameras / n, calls / n, triangles / n,
        client.window().rendererName().c_str(), engine.activeScene().name().c_str());
    return 0;
  }

  double last = seconds();
  double began = last;
  for (;;) {
    double t = seconds();
    // Caps a step at a quarter of a second. After a stall of 3 s the game moves on by 0.25 s and
    // the other 2.75 s are dropped, since last still jumps to the current time.
    float dt = static_cast<float>(std::min(t - last, 0.25));
    last = t;
    if (bot)
      if (std::optional<int> status = bot->beforeFrame()) return *status;
    if (!client.frame(dt)) break;
    // Counts uncapped wall time, so a stall uses up the limit even though the game did not advance
    // by as much.
    if (o.seconds > 0 && t - began >= o.seconds) break;
  }
  if (bot) {
    // Closed, or out of time, before the mission ended.
    std::fprintf(stderr, "windhop: %s\n", bot->timedOut(engine.time().time).c_str());
    return 1;
  }
  return 0;
}

}  // namespace wh
