// Lift-and-drag costs, per aircraft per fixed step, in flight: the physics
// world steps between the timed calls (untimed), so every element moves and
// sees air as it does in a game.
//
//  - BM_LiftnDrag50Labeled: GAircraft::ProcessLiftnDrag for 50 labeled
//    surfaces (thin panels, force lines on, forces applied, ground probe
//    against a ground box), by behaviour: the flat-plate faces (0), the same
//    with laminar analysis on every chord axis (1), the lift curve (2); hot
//    and in flight.
//  - BM_GliderFixedStep, BM_TrainerFixedStep: the whole fixed step of the
//    flight model (GAircraft::fixedUpdate, every stage present) of the glider
//    fixture (tests/flight/data/glider.json) and of the hangar's trainer
//    (content/aircraft/trainer.json), in cruise.
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A file of the repository, found from this source file.
std::string repoFile(const std::string& path) {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/../" + path;
}

void addGround(wh::Engine& engine) {
  wh::Node* ground = engine.createNode("ground");
  ground->setLayer(8);
  ground->setPosition(wh::Vec3(0, -0.5f, 0));
  ground->addComponent<wh::BoxCollider>()->size = wh::Vec3(100000, 1, 100000);
}

// Times `work` once per iteration; `between` runs untimed after it.
template <typename Work, typename Between>
void timed(benchmark::State& state, Work&& work, Between&& between) {
  for (auto _ : state) {
    const auto t0 = Clock::now();
    work();
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    between();
  }
}

// Arg 0: behaviour (0 faces, 1 faces with laminar analysis, 2 lift curve). Arg 1: in flight (1: the physics world
// steps between the timed calls, so caches are as cold as in a game) or hot
// (0: back-to-back calls, the elements see the body's point velocity).
void BM_LiftnDrag50Labeled(benchmark::State& state) {
  static const char* const kTags[3] = {"_surface_", "_surface_laminarflowz_", "_surface_liftcurve_aspect:8_"};
  const char* tags = kTags[state.range(0)];
  const bool inFlight = state.range(1) != 0;
  wh::Engine engine;
  engine.system<wh::PhysicsWorld>();
  addGround(engine);
  wh::Node* root = engine.createNode("Plane");
  root->setPosition(wh::Vec3(0, 500, 0));
  auto* body = root->addComponent<wh::Rigidbody>();
  body->mass = 2000;
  body->useGravity = false;
  root->addComponent<wh::BoxCollider>()->size = wh::Vec3(10, 1, 8);
  auto* aircraft = root->addComponent<wh::GAircraft>();
  aircraft->globalDebugNodes = false;
  for (int i = 0; i < 50; ++i) {
    const std::string name = "panel" + std::to_string(i) + tags;
    wh::Node* n = root->createChild(name);
    n->setLocalPosition(wh::Vec3(static_cast<float>(i % 10) - 4.5f, 0.1f * static_cast<float>(i / 10), 0.2f * i - 5));
    n->setLocalScale(wh::Vec3(1.0f + 0.01f * i, 0.1f, 0.8f));
    n->setLocalEulerAngles(wh::Vec3(-3.0f + 0.1f * i, 0, 0));
  }
  engine.frame(0.0f);
  body->setVelocity(wh::Vec3(0, -4, 40));
  engine.stepFixed(2);
  // Timed by hand below: the engine must not run the stage itself.
  aircraft->setEnabled(false);
  aircraft->simulationForcesActive = true;
  if (!inFlight) {
    aircraft->kineticsSurfaceMethod = wh::GAircraft::TSurfaceMethod::bodyPointVelocity;
    timed(state, [&] { aircraft->ProcessLiftnDrag(); }, [] {});
    state.counters["total_m2"] = aircraft->total_surfaces;
    return;
  }
  timed(
      state, [&] { aircraft->ProcessLiftnDrag(); },
      [&] {
        engine.stepFixed(1);
        // Keep it flying: the forces would otherwise slow it down over millions of steps.
        body->setVelocity(wh::Vec3(0, -4, 40));
        body->setAngularVelocity(wh::Vec3(0));
        if (root->position().y < 100) root->setPosition(wh::Vec3(0, 500, 0));
      });
  state.counters["surfaces"] = static_cast<double>(aircraft->labeled_surfaces_count);
  state.counters["total_m2"] = aircraft->total_surfaces;
}
BENCHMARK(BM_LiftnDrag50Labeled)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"behaviour", "inflight"})
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

// The flight model's whole fixed step of the aircraft in `file`, cruising at `speed` m/s.
void fixedStepOf(benchmark::State& state, const std::string& file, float speed) {
  wh::Engine engine;
  engine.system<wh::PhysicsWorld>();
  addGround(engine);
  wh::SceneFileResult r = wh::SceneFile::load(file, &engine);
  if (!r.ok()) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  wh::Node* root = engine.activeScene().adopt(std::move(r.roots.front()));
  root->setActive(true);
  engine.frame(0.0f);
  auto* aircraft = root->getComponent<wh::GAircraft>();
  aircraft->placeAt(wh::Vec3(0, 500, 0), wh::Vec3(0), speed);
  engine.stepFixed(50);
  aircraft->setEnabled(false);
  timed(
      state, [&] { aircraft->fixedUpdate(); },
      [&] {
        engine.stepFixed(1);
        if (root->position().y < 100) aircraft->placeAt(wh::Vec3(0, 500, 0), wh::Vec3(0), speed);
      });
  state.counters["surfaces"] = static_cast<double>(aircraft->labeled_surfaces_count);
}

void BM_GliderFixedStep(benchmark::State& state) { fixedStepOf(state, repoFile("tests/flight/data/glider.json"), 40.0f); }
BENCHMARK(BM_GliderFixedStep)->UseManualTime()->Unit(benchmark::kNanosecond);

void BM_TrainerFixedStep(benchmark::State& state) { fixedStepOf(state, repoFile("content/aircraft/trainer.json"), 50.0f); }
BENCHMARK(BM_TrainerFixedStep)->UseManualTime()->Unit(benchmark::kNanosecond);

}  // namespace
