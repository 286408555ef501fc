// The whole fixed step of the light propeller trainer of
// tests/flight/data/prop_trainer.json (flight model with its propeller drive,
// seven surfaces, five pivots and three GLandingGear wheels, plus the physics
// world), per aircraft per step: parked on its wheels with the engine
// running, in flight, 100 and 1000 of them parked in one world, and the
// set-up of such fleets.
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string trainerFile() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/../tests/flight/data/prop_trainer.json";
}

/// A static runway, 600 m wide and 6 km long, its top at y = 0.
void runway(wh::Engine& engine) {
  engine.system<wh::PhysicsWorld>();
  wh::Node* ground = engine.createNode("runway");
  ground->setPosition(wh::Vec3(0, -1, 2500));
  ground->addComponent<wh::BoxCollider>()->size = wh::Vec3(1600, 2, 6000);
}

wh::GAircraft* trainer(wh::Engine& engine, const wh::Vec3& position, benchmark::State& state) {
  wh::SceneFileResult r = wh::SceneFile::load(trainerFile(), &engine);
  if (!r.ok() || r.roots.empty()) {
    state.SkipWithError(("cannot load the trainer: " + r.error).c_str());
    return nullptr;
  }
  wh::Node* root = engine.activeScene().adopt(std::move(r.roots.front()));
  root->setPosition(position);
  return root->getComponent<wh::GAircraft>();
}

void BM_TrainerStepParked(benchmark::State& state) {
  wh::Engine engine;
  runway(engine);
  wh::GAircraft* a = trainer(engine, wh::Vec3(0, 1, 0), state);
  if (!a) return;
  engine.frame(0.0f);
  a->inputThrottle_output = 0.05f;
  engine.stepFixed(200);  // settled on its wheels, engine turning
  for (auto _ : state) engine.stepFixed(1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrainerStepParked);

void BM_TrainerStepFlying(benchmark::State& state) {
  wh::Engine engine;
  runway(engine);
  wh::GAircraft* a = trainer(engine, wh::Vec3(0, 1, 0), state);
  if (!a) return;
  engine.frame(0.0f);
  a->inputThrottle_output = 0.7f;
  a->placeAt(wh::Vec3(0, 1500, 0), wh::Vec3(0), 45.0f, 0.7f);
  engine.stepFixed(50);
  int steps = 0;
  for (auto _ : state) {
    if (++steps == 2000) {  // climb back before the ground comes near
      state.PauseTiming();
      a->placeAt(wh::Vec3(0, 1500, 0), wh::Vec3(0), 45.0f, 0.7f);
      steps = 0;
      state.ResumeTiming();
    }
    engine.stepFixed(1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrainerStepFlying);

// Items are aircraft steps: the figure is the time per aircraft per step.
void BM_Trainers100InOneWorld(benchmark::State& state) {
  wh::Engine engine;
  runway(engine);
  std::vector<wh::GAircraft*> fleet;
  for (int i = 0; i < 100; ++i) {
    wh::GAircraft* a = trainer(engine, wh::Vec3(static_cast<float>(i % 10) * 20.0f - 90.0f, 1,
                                                static_cast<float>(i / 10) * 20.0f), state);
    if (!a) return;
    fleet.push_back(a);
  }
  engine.frame(0.0f);
  for (wh::GAircraft* a : fleet) a->inputThrottle_output = 0.05f;
  engine.stepFixed(200);
  for (auto _ : state) engine.stepFixed(1);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Trainers100InOneWorld)->Unit(benchmark::kMicrosecond);

/// A trainer as loaded from its file, not yet in any scene: the template a fleet is copied from.
std::unique_ptr<wh::Node> trainerTemplate(wh::Engine& engine, benchmark::State& state) {
  wh::SceneFileResult r = wh::SceneFile::load(trainerFile(), &engine);
  if (!r.ok() || r.roots.empty()) {
    state.SkipWithError(("cannot load the trainer: " + r.error).c_str());
    return nullptr;
  }
  return std::move(r.roots.front());
}

/// `count` copies of the template parked in rows 20 m apart.
void parkFleet(wh::Engine& engine, const wh::Node& original, int count) {
  for (int i = 0; i < count; ++i) {
    wh::Node* root = engine.instantiate(original);
    root->setPosition(wh::Vec3(static_cast<float>(i % 40) * 20.0f - 390.0f, 1, static_cast<float>(i / 40) * 20.0f));
  }
}

// Set-up of a fleet: copying the trainer `range(0)` times into a world with a
// runway and the frame that wakes and starts every component (bodies,
// colliders, the aircraft's discovery of its parts by name).
void BM_TrainerFleetSetUp(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<wh::Engine>();
    runway(*engine);
    std::unique_ptr<wh::Node> original = trainerTemplate(*engine, state);
    if (!original) return;
    state.ResumeTiming();
    parkFleet(*engine, *original, count);
    engine->frame(0.0f);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TrainerFleetSetUp)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Items are aircraft steps: the figure is the time per aircraft per step, all
// of them parked with the engine at idle in one world.
void BM_Trainers1000InOneWorld(benchmark::State& state) {
  constexpr int kCount = 1000;
  wh::Engine engine;
  runway(engine);
  std::unique_ptr<wh::Node> original = trainerTemplate(engine, state);
  if (!original) return;
  parkFleet(engine, *original, kCount);
  engine.frame(0.0f);
  for (wh::GAircraft* a : engine.findObjectsOfType<wh::GAircraft>()) a->inputThrottle_output = 0.05f;
  engine.stepFixed(200);
  for (auto _ : state) engine.stepFixed(1);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Trainers1000InOneWorld)->Unit(benchmark::kMillisecond);

}  // namespace
