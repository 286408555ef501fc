// Flight-model costs: the set-up (both discovery passes) of an aircraft of 100
// tagged nodes, and one fixed step of an aircraft with 40 labeled surfaces
// with the stages present (per aircraft, per step; physics not included).
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/wind/GWindBasic.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

wh::Node* makeAircraft(wh::Engine& engine, int surfaces, int pivots) {
  engine.system<wh::PhysicsWorld>();
  wh::Node* root = engine.createNode("Bench");
  auto* rb = root->addComponent<wh::Rigidbody>();
  rb->mass = 900;
  rb->useGravity = false;
  root->addComponent<wh::BoxCollider>()->size = wh::Vec3(2, 1, 7);
  for (int p = 0; p < pivots; ++p) {
    wh::Node* pivot = root->createChild("flap" + std::to_string(p) + "_pivot_axis1:elevator_axis1min:-20_axis1max:20_");
    pivot->setLocalPosition(wh::Vec3(static_cast<float>(p) - pivots * 0.5f, 0, -2));
  }
  for (int s = 0; s < surfaces; ++s) {
    wh::Node* parent = root->childCount() > 0 && s % 4 == 0 ? root->child(s % root->childCount()) : root;
    wh::Node* n = parent->createChild("panel" + std::to_string(s) + "_surface_id:p" + std::to_string(s) +
                                      "_wash:0.5_coefficientXDrag:0.8_");
    n->setLocalPosition(wh::Vec3(static_cast<float>(s % 10) - 5.0f, 0.1f * static_cast<float>(s % 3),
                                 static_cast<float>(s / 10)));
    n->setLocalScale(wh::Vec3(1.0f, 0.1f, 0.6f));
  }
  auto* aircraft = root->addComponent<wh::GAircraft>();
  aircraft->globalDebugNodes = false;
  aircraft->globalRenderForceVectors = false;
  return root;
}

// 100 tagged nodes: 80 surfaces, 10 pivots, 4 drives, 4 markers, 2 trails.
void BM_AircraftSetUp100Nodes(benchmark::State& state) {
  wh::Engine engine;
  wh::Node* root = makeAircraft(engine, 80, 10);
  for (int d = 0; d < 4; ++d) root->createChild("prop" + std::to_string(d) + "_engine_type:propeller_");
  root->createChild("cockpit_camera_");
  root->createChild("chase_fixedcamera_");
  root->createChild("disc_enginehispeed_");
  root->createChild("blades_enginelospeed_");
  root->createChild("smokeL_trail_width:0.3_");
  root->createChild("smokeR_trail_width:0.3_");
  engine.frame(0.0f);  // first set-up: records and line renderers are made
  auto* aircraft = root->getComponent<wh::GAircraft>();
  for (auto _ : state) {
    aircraft->Restart();
    benchmark::DoNotOptimize(aircraft->labeled_surfaces_count);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AircraftSetUp100Nodes);

// One fixed step of the flight model (all stages present so far), with wind.
void BM_AircraftFixedStep40Surfaces(benchmark::State& state) {
  wh::Engine engine;
  engine.createNode("Wind")->addComponent<wh::GWindBasic>();
  wh::Node* root = makeAircraft(engine, 40, 4);
  root->setPosition(wh::Vec3(0, 500, 0));
  auto* aircraft = root->getComponent<wh::GAircraft>();
  engine.stepFixed(5);
  root->getComponent<wh::Rigidbody>()->setVelocity(wh::Vec3(0, 0, 40));
  aircraft->setEnabled(false);  // stepped here, not by the engine
  for (auto _ : state) {
    aircraft->fixedUpdate();
    benchmark::DoNotOptimize(aircraft->speed);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AircraftFixedStep40Surfaces);

}  // namespace
