// Scene changes of a game run, through the real scene files: the start-up
// scene to the menu's first frame (the logo time set to 0, so only the work
// counts), and the menu to the first frame of "Game" through the loading
// screen. Frames of 1/60 s run as fast as they go; the scene files are read on
// the loader's worker thread, so the times are wall-clock times.
#include <benchmark/benchmark.h>

#include "bench/TempDataDir.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Initialization.h"

#include <chrono>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

void registerScenes(wh::Engine& engine) {
  engine.scenes().registerFromList(wh::ContentPaths::resolve("scenes/scenes.json"));
  engine.scenes().sceneBuilt.add([](wh::Scene& s) {
    for (auto& root : s.roots())
      for (auto* init : root->getComponentsInChildren<wh::Initialization>(true)) init->logoTime = 0;
  });
}

/// Frames until `name` is active, then its first frame.
void framesUntil(wh::Engine& engine, const char* name) {
  while (engine.activeScene().name() != name) engine.frame(1.0f / 60.0f);
  engine.frame(1.0f / 60.0f);
}

void BM_StartUpToMenuFirstFrame(benchmark::State& state) {
  wh::bench::TempDataDir data("flow-bench");
  wh::Log::setEchoToStderr(false);
  for (auto _ : state) {
    const auto began = Clock::now();
    wh::Engine engine;
    registerScenes(engine);
    engine.scenes().loadScene(0);
    framesUntil(engine, "Menu");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
  }
}
BENCHMARK(BM_StartUpToMenuFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MenuToGameFirstFrame(benchmark::State& state) {
  wh::bench::TempDataDir data("flow-bench");
  wh::Log::setEchoToStderr(false);
  for (auto _ : state) {
    wh::Engine engine;
    registerScenes(engine);
    engine.scenes().loadScene("Menu");
    engine.frame(1.0f / 60.0f);
    const auto began = Clock::now();
    wh::GameManager::Get()->PlayFreeFlight();
    framesUntil(engine, "Game");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
  }
}
BENCHMARK(BM_MenuToGameFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

/// The Game world as `windhop --headless --scene Game` runs it: the trainer
/// flying, frames of 1/60 s on the virtual clock. One iteration is 120 s of
/// game time after the scene load (not timed); x_real_time is game time per
/// wall second, x_real_time_cpu per second of the process's processor time
/// (what a loaded machine does not take away).
void BM_HeadlessGameWorld(benchmark::State& state) {
  wh::bench::TempDataDir data("flow-bench");
  wh::Log::setEchoToStderr(false);
  constexpr double kSeconds = 120;
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    wh::Engine engine;
    registerScenes(engine);
    if (!engine.scenes().loadScene("Game") || !engine.scenes().lastError().empty()) {
      state.SkipWithError("the Game scene does not load");
      return;
    }
    const auto began = Clock::now();
    const std::clock_t cpuBegan = std::clock();
    engine.runFor(kSeconds);
    const double took = std::chrono::duration<double>(Clock::now() - began).count();
    cpu += static_cast<double>(std::clock() - cpuBegan) / CLOCKS_PER_SEC;
    if (engine.time().time < kSeconds - 1 || engine.activeScene().name() != "Game") {
      state.SkipWithError("the Game world did not run its 120 s");
      return;
    }
    wall += took;
    state.SetIterationTime(took);
  }
  state.counters["x_real_time"] = kSeconds * static_cast<double>(state.iterations()) / wall;
  state.counters["x_real_time_cpu"] = kSeconds * static_cast<double>(state.iterations()) / cpu;
}
BENCHMARK(BM_HeadlessGameWorld)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
