// Lift-and-drag costs, per aircraft per fixed step, in flight: the physics
// world steps between the timed calls (untimed), so every element moves and
// sees air as it does in a game.
//
//  - BM_LiftnDrag50Labeled: GAircraft::ProcessLiftnDrag for 50 labeled
//    surfaces (thin panels, force lines on, forces applied, ground probe
//    against a ground box), with and without laminar analysis on every chord
//    axis, hot and in flight.
//  - BM_GliderFixedStep: the glider's whole fixed step (GAircraft::fixedUpdate,
//    every stage present), tests/flight/data/glider.json.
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

// The glider fixture of the flight tests, found from this source file.
std::string gliderFile() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/../tests/flight/data/glider.json";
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

// Arg 0: laminar analysis (0/1). Arg 1: in flight (1: the physics world
// steps between the timed calls, so caches are as cold as in a game) or hot
// (0: back-to-back calls, the elements see the body's point velocity).
void BM_LiftnDrag50Labeled(benchmark::State& state) {
  const bool laminar = state.range(0) != 0;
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
    const std::string name = "panel" + std::to_string(i) + (laminar ? "_surface_laminarflowz_" : "_surface_");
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
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"laminar", "inflight"})
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

void BM_GliderFixedStep(benchmark::State& state) {
  wh::Engine engine;
  engine.system<wh::PhysicsWorld>();
  addGround(engine);
  wh::SceneFileResult r = wh::SceneFile::load(gliderFile(), &engine);
  if (!r.ok()) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  wh::Node* root = engine.activeScene().adopt(std::move(r.roots.front()));
  engine.frame(0.0f);
  auto* aircraft = root->getComponent<wh::GAircraft>();
  aircraft->placeAt(wh::Vec3(0, 500, 0), wh::Vec3(0), 40.0f);
  engine.stepFixed(50);
  aircraft->setEnabled(false);
  timed(
      state, [&] { aircraft->fixedUpdate(); },
      [&] {
        engine.stepFixed(1);
        if (root->position().y < 100) aircraft->placeAt(wh::Vec3(0, 500, 0), wh::Vec3(0), 40.0f);
      });
  state.counters["surfaces"] = static_cast<double>(aircraft->labeled_surfaces_count);
}
BENCHMARK(BM_GliderFixedStep)->UseManualTime()->Unit(benchmark::kNanosecond);

}  // namespace
