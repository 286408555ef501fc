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

}  // namespace
