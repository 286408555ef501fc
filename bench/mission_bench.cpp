// The mission bot flying the three-ring course headless in the Game world
// (50 steps per second, frames of 1/60 s as fast as they go): wall time
// against simulated time. One iteration is the whole flight, from the scene
// load to the third ring.
#include <benchmark/benchmark.h>

#include "bench/TempDataDir.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "game/flow/GameManager.h"
#include "missions/bot/BotPilot.h"
#include "tests/missions/bot/fixed_targets.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void BM_BotFliesThreeRings(benchmark::State& state) {
  wh::bench::TempDataDir data("mission-bench");
  double simulated = 0, wall = 0;
  bool won = true;
  for (auto _ : state) {
    const auto start = Clock::now();
    wh::Engine engine;
    engine.scenes().registerFromList(wh::ContentPaths::resolve("scenes/scenes.json"));
    wh::GameManager::CurrentPlane(0);
    if (!engine.scenes().loadScene("Game")) {
      state.SkipWithError("the Game scene does not load");
      return;
    }
    wh::Node* plane = engine.findWithTag("Player");
    auto* pilot = plane->addComponent<wh::BotPilot>();
    pilot->settings = wh::BotPilot::Settings::forAircraft(plane->name());
    wh::testing_missions::FixedTargets course(engine, *plane, wh::testing_missions::threeRings());
    std::optional<bool> outcome;
    while (!(outcome = course.outcome()) && engine.time().time < 900) {
      pilot->fly(course.dueTarget());
      engine.frame(1.0f / 60.0f);
    }
    won = won && outcome.value_or(false);
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    simulated += engine.time().time;
  }
  if (!won) state.SkipWithError("the bot did not fly the course");
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["x_real_time"] = simulated / wall;
}
BENCHMARK(BM_BotFliesThreeRings)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
