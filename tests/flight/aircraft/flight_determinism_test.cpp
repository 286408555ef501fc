// Flight determinism: the hangar trainer flown with moving controls through
// wind, a blast and its own drives ends in the same state, bit for bit,
// whether it flies in a fresh engine, after a Restart, or in the same engine
// after another flight and a scene reload (how a mission restarts). Shared
// flight values leaking from one flight into the next (teleport flag, wind,
// blast, named values, singleton) would show here.
#include "apps/lab/envelope/Envelope.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/drives/LabeledSurfaceDriveDesc.h"
#include "flight/wind/GWindBasic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace wh {
namespace {

const std::string kTrainer = std::string(WINDHOP_TEST_DATA_DIR) + "/../../../content/aircraft/trainer.json";
// 4 s of flight at the Game world's step: long enough for the wind, the blast
// and every control to act, short enough that the wild inputs stay in the air.
const int kSteps = static_cast<int>(std::lround(4.0 / lab::kGameFixedStep));

/// Ground, a gusting wind and the trainer, placed 300 m up at 45 m/s.
GAircraft* buildWorld(Engine& engine) {
  engine.time().fixedDeltaTime = static_cast<float>(lab::kGameFixedStep);
  engine.system<PhysicsWorld>();
  Node* ground = engine.createNode("Ground");
  ground->setLayer(8);
  ground->setPosition(Vec3(0, -10, 0));
  ground->addComponent<BoxCollider>()->size = Vec3(100000, 20, 100000);
  Node* wind = engine.createNode("Wind");
  wind->setEulerAngles(Vec3(0, 120, 0));
  wind->addComponent<GWindBasic>()->gust1TimesPerSecond = 3.0f;
  SceneFileResult r = SceneFile::load(kTrainer, &engine);
  EXPECT_TRUE(r.ok()) << r.error;
  if (!r.ok()) return nullptr;
  Node* root = engine.activeScene().adopt(std::move(r.roots.front()));
  root->setActive(true);
  return root->getComponent<GAircraft>();
}

/// The pose, velocities and public state of the aircraft.
std::vector<float> stateOf(GAircraft& a) {
  std::vector<float> state;
  auto add = [&](const Vec3& v) { state.insert(state.end(), {v.x, v.y, v.z}); };
  const Rigidbody& body = *a.rigidbody();
  add(body.position());
  add(body.velocity());
  add(body.angularVelocity());
  const Quat q = body.rotation();
  state.insert(state.end(), {q.x, q.y, q.z, q.w});
  state.insert(state.end(), {a.speed, a.stall, a.stalled_surfaces, a.laminar_surfaces, a.analysis_surfaces,
                             a.total_surfaces, a.distanceToGround, a.airdensity, a.max_magnitude_running,
                             a.gaugesShaft_output, a.gaugesAltimeter_output, a.gaugesVario_output,
                             a.gaugesRpm_output, a.gaugesAirspeed_output, a.gaugesHeading_output, a.gaugesGs_output,
                             a.gaugesHGs_output, a.isCrashed ? 1.0f : 0.0f});
  add(a.neg_windspeed);
  for (int i = 0; i < a.labeled_surfaces_count; ++i) {
    add(a.labeled_surfaces[static_cast<std::size_t>(i)]->lift);
    add(a.labeled_surfaces[static_cast<std::size_t>(i)]->drag);
  }
  for (int i = 0; i < a.labeled_surfacedrives_count; ++i)
    state.insert(state.end(), {a.labeled_surfacedrives[static_cast<std::size_t>(i)]->drive_rpm,
                               a.labeled_surfacedrives[static_cast<std::size_t>(i)]->drive_shaft});
  return state;
}

/// Throttle and all three surfaces move on their own slow waves, a blast goes
/// off beside the aircraft, and the pose, velocities and public state are
/// taken at the end.
std::vector<float> fly(Engine& engine, GAircraft& a) {
  using S = GAircraftTypes::TAxisSource;
  a.inputElevatorSource = a.inputAileronsSource = a.inputRudderSource = S::user;
  a.inputThrottleSource = a.inputGearsSource = S::user;
  a.inputGears_output = 0;
  a.placeAt(Vec3(0, 300, 0), Vec3(0), 45.0f, 0.7f);
  for (int i = 0; i < kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    a.inputElevator_output = 0.5f + 0.3f * std::sin(7.0f * t);
    a.inputAilerons_output = 0.5f + 0.4f * std::sin(11.0f * t + 1.0f);
    a.inputRudder_output = 0.5f + 0.2f * std::sin(5.0f * t + 2.0f);
    a.inputThrottle_output = 0.6f + 0.3f * std::sin(3.0f * t);
    if (i == kSteps / 4) GWindBasic::blowSet(a.node()->position() + Vec3(8, -3, 0), 40.0f, 0.5f, 1.0f, 1.5f);
    engine.stepFixed(1);
  }
  return stateOf(a);
}

bool bitIdentical(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

/// Builds the world in `engine`, runs the set-up, then `before` (which may fly
/// and rebuild the world; it answers the aircraft to fly), then the flight.
template <typename Before>
std::vector<float> flyIn(Engine& engine, Before before) {
  GAircraft* a = buildWorld(engine);
  if (!a) return {};
  engine.frame(0.0f);
  a = before(engine, a);
  if (!a) return {};
  return fly(engine, *a);
}

std::vector<float> flyInAFreshEngine() {
  Engine engine;
  LogCapture quiet;
  return flyIn(engine, [](Engine&, GAircraft* a) { return a; });
}

TEST(FlightDeterminism, TheSameFlightEndsBitIdenticalWhereverItStarts) {
  const std::vector<float> reference = flyInAFreshEngine();
  ASSERT_GT(reference.size(), 40u);
  for (float v : reference) ASSERT_TRUE(std::isfinite(v));
  EXPECT_GT(std::fabs(reference[2]), 50.0f);  // z of the body: it flew on
  EXPECT_GT(reference[1], 100.0f);            // and stayed well above the ground

  using Before = GAircraft* (*)(Engine&, GAircraft*);
  const struct {
    const char* how;
    Before before;
  } cases[] = {
      {"another fresh engine", [](Engine&, GAircraft* a) { return a; }},
      // The tables are rebuilt from the kept records.
      {"restarted after set-up",
       [](Engine&, GAircraft* a) {
         a->Restart();
         return a;
       }},
      // The engine keeps its flight values (named values, the spent blast); the old
      // aircraft and wind source go with the scene.
      {"same engine after a flight and a scene reload",
       [](Engine& engine, GAircraft* a) {
         fly(engine, *a);
         engine.setActiveScene(std::make_unique<Scene>(&engine, "Again"));
         GAircraft* again = buildWorld(engine);
         engine.frame(0.0f);
         return again;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Engine engine;
    LogCapture quiet;
    EXPECT_TRUE(bitIdentical(flyIn(engine, c.before), reference));
  }
}

/// The trainer flown with fixed controls through the gusting wind for kSteps
/// fixed steps, the frames lasting the given numbers of steps in turn.
std::vector<float> flyAtFrames(const std::vector<float>& stepsPerFrame) {
  Engine engine;
  LogCapture quiet;
  GAircraft* a = buildWorld(engine);
  if (!a) return {};
  engine.frame(0.0f);
  using S = GAircraftTypes::TAxisSource;
  a->inputElevatorSource = a->inputAileronsSource = a->inputRudderSource = S::user;
  a->inputThrottleSource = a->inputGearsSource = S::user;
  a->inputGears_output = 0;
  a->inputElevator_output = 0.55f;
  a->inputAilerons_output = 0.6f;
  a->inputRudder_output = 0.45f;
  a->inputThrottle_output = 0.8f;
  a->placeAt(Vec3(0, 300, 0), Vec3(0), 45.0f, 0.7f);
  const float step = engine.time().fixedDeltaTime;
  const std::int64_t first = engine.time().fixedStepCount;
  for (std::size_t i = 0; engine.time().fixedStepCount - first < kSteps; ++i) {
    const auto left = static_cast<float>(kSteps - (engine.time().fixedStepCount - first));
    engine.frame(std::min(stepsPerFrame[i % stepsPerFrame.size()], left) * step);
  }
  EXPECT_EQ(engine.time().fixedStepCount - first, kSteps);
  return stateOf(*a);
}

TEST(FlightDeterminism, TheGustsAndTheFlightAreTheSameAtAnyFrameRate) {
  const std::vector<float> reference = flyAtFrames({1.0f});  // one step a frame
  ASSERT_GT(reference.size(), 40u);
  EXPECT_GT(reference[1], 100.0f) << "still flying";
  const struct {
    const char* how;
    std::vector<float> stepsPerFrame;
  } cases[] = {
      {"144 frames a second", {50.0f / 144.0f}},
      {"25 frames a second", {2.0f}},
      {"uneven frames, some without a step", {0.4f, 3.0f, 0.1f, 2.5f, 1.0f, 0.7f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    EXPECT_TRUE(bitIdentical(flyAtFrames(c.stepsPerFrame), reference));
  }
}

}  // namespace
}  // namespace wh
