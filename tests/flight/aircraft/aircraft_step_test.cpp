// The aircraft's fixed step: first frames and the teleport flag, placement,
// the crash rules, both pause flags, inertia, gauges and speed, the shared
// values, logging, and the step's freedom from allocation.
#include "common/AllocationCounter.h"
#include "flight/aircraft_rig.h"

#include "engine/audio/AudioSource.h"
#include "flight/pivots/GPivot.h"
#include "flight/drives/GDrive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using testing_flight::child;
using testing_flight::InfoLines;
using Crash = GAircraft::TCrashType;

void expectNear(const Vec3& a, const Vec3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

struct QuietRig : AircraftRig {
  explicit QuietRig(Engine& e) : AircraftRig(e) { aircraft->globalDebugNodes = false; }
};

TEST(AircraftStep, FirstFramesApplyNoForcesAndZeroVelocities) {
  for (int firstFrames : {1, 3}) {
    SCOPED_TRACE(firstFrames);
    Engine engine;
    QuietRig rig(engine);
    rig.aircraft->simulationFirstFrames = firstFrames;
    rig.setUp();
    rig.body->setVelocity(Vec3(10, 0, 0));
    for (int step = 1; step <= firstFrames; ++step) {
      engine.stepFixed(1);
      EXPECT_FALSE(rig.aircraft->simulationForcesActive) << "step " << step;
      EXPECT_EQ(rig.aircraft->rigidbodyVelocity, Vec3(0)) << "step " << step;
    }
    engine.stepFixed(1);
    EXPECT_TRUE(rig.aircraft->simulationForcesActive);
    EXPECT_TRUE(rig.aircraft->simulationFirstFrames_complete);
    expectNear(rig.aircraft->rigidbodyVelocity, Vec3(10, 0, 0), 1e-4f);
    EXPECT_FALSE(GAircraft::GAircraftDropPointVelocity());  // lowered at the end of every step
  }
}

TEST(AircraftStep, HelicopterCrashStopsForces) {
  Engine engine;
  QuietRig rig(engine);
  rig.aircraft->crashType = Crash::helicopter;
  rig.setUp();
  engine.stepFixed(2);
  EXPECT_TRUE(rig.aircraft->simulationForcesActive);
  rig.aircraft->isCrashed = true;
  engine.stepFixed(1);
  EXPECT_FALSE(rig.aircraft->simulationForcesActive);
}

TEST(AircraftStep, PlacementShowsNeitherAsSpeedNorAsCrash) {
  Engine engine;
  QuietRig rig(engine);
  rig.setUp();
  rig.body->setVelocity(Vec3(0, 0, 30));
  engine.stepFixed(200);
  const float cruising = rig.aircraft->speed;
  EXPECT_NEAR(cruising, 30.0f, 0.1f);

  // 5 km away and turned round, at a quarter of the speed: a huge jump in position and velocity.
  rig.aircraft->placeAt(Vec3(5000, 800, 0), Vec3(0, 180, 0), true, 8.0f);
  EXPECT_TRUE(GAircraft::GAircraftDropPointVelocity());
  engine.stepFixed(1);
  EXPECT_FALSE(rig.aircraft->isCrashed);
  EXPECT_EQ(rig.aircraft->rigidbodyVelocity, Vec3(0));
  EXPECT_LE(rig.aircraft->speed, cruising);
  engine.stepFixed(200);
  EXPECT_FALSE(rig.aircraft->isCrashed);
  EXPECT_NEAR(rig.aircraft->speed, 8.0f, 0.01f);
  expectNear(rig.body->velocity(), Vec3(0, 0, -8), 1e-3f);
}

TEST(AircraftStep, PlacementWithCruiseSpeedIsNoCrashInTheStepsAfter) {
  Engine engine;
  QuietRig rig(engine);
  rig.setUp();
  engine.stepFixed(200);  // 4 s: the hold counters are long past their hold values
  rig.aircraft->placeAt(Vec3(0, 500, 0), Vec3(0, 0, 0), true, 40.0f);
  engine.stepFixed(20);
  EXPECT_FALSE(rig.aircraft->isCrashed);
  EXPECT_NEAR(rig.body->velocity().z, 40.0f, 1.0f);
}

struct CrashCase {
  const char* what;
  Crash type;
  int quietSteps;     // steps flown before the jump (the clock the hold counters see)
  Vec3 jump;          // velocity change in one step, world units/s
  double ignoreFor;   // s of real time from now in which nothing is detected
  bool crashed;
};

TEST(AircraftStep, CrashRules) {
  const CrashCase cases[] = {
      {"small change", Crash::airplane, 60, Vec3(5, 0, 0), 0, false},
      {"over 9.5 after the hold value", Crash::airplane, 60, Vec3(0, 12, 0), 0, true},
      {"over 9.5 before the hold value", Crash::airplane, 20, Vec3(0, 12, 0), 0, false},
      {"over 40 after its hold value", Crash::airplane, 20, Vec3(45, 0, 0), 0, true},
      {"detection off", Crash::none, 60, Vec3(45, 0, 0), 0, false},
      {"helicopters detect too", Crash::helicopter, 60, Vec3(0, 0, -20), 0, true},
      {"inside the ignore window", Crash::airplane, 60, Vec3(45, 0, 0), 0.5, false},
  };
  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    QuietRig rig(engine);
    rig.aircraft->crashType = c.type;
    rig.setUp();
    rig.body->setVelocity(Vec3(0, 0, 20));
    engine.stepFixed(c.quietSteps);
    ASSERT_FALSE(rig.aircraft->isCrashed);
    rig.aircraft->ignoreCrashUntil = engine.time().realtimeSinceStartup + c.ignoreFor;
    rig.body->setVelocity(rig.body->velocity() + c.jump);
    engine.stepFixed(1);
    EXPECT_EQ(rig.aircraft->isCrashed, c.crashed);
  }
}

TEST(AircraftStep, IgnoreCheckSimulationBrokenHoldsDetectionForOneSecond) {
  Engine engine;
  QuietRig rig(engine);
  rig.setUp();
  engine.stepFixed(60);
  rig.aircraft->ignore_check_simulation_broken();
  EXPECT_DOUBLE_EQ(rig.aircraft->ignoreCrashUntil, engine.time().realtimeSinceStartup + 1.0);
  rig.body->setVelocity(Vec3(50, 0, 0));
  engine.stepFixed(1);
  EXPECT_FALSE(rig.aircraft->isCrashed);
}

TEST(AircraftStep, RestingUpsideDownCrashesOnceTheIgnoreTimeHasPassedFlyingInvertedDoesNot) {
  Engine engine;
  QuietRig rig(engine);
  rig.root->setEulerAngles(Vec3(0, 0, 180));
  rig.aircraft->ignoreCrashUntil = 0.5;
  rig.setUp();
  engine.stepFixed(20);  // 0.4 s of real time
  EXPECT_FALSE(rig.aircraft->isCrashed);
  engine.stepFixed(10);
  EXPECT_TRUE(rig.aircraft->isCrashed);

  Engine upright;
  QuietRig level(upright);
  level.setUp();
  upright.stepFixed(100);
  EXPECT_FALSE(level.aircraft->isCrashed);

  // Flying inverted at a steady 40 m/s changes the velocity as little as lying still does.
  Engine aerobatics;
  QuietRig inverted(aerobatics);
  inverted.root->setEulerAngles(Vec3(0, 0, 180));
  inverted.aircraft->ignoreCrashUntil = 0.5;
  inverted.setUp();
  inverted.body->setVelocity(Vec3(0, 0, 40));
  aerobatics.stepFixed(100);
  EXPECT_FALSE(inverted.aircraft->isCrashed);
}

TEST(AircraftStep, SimulationPauseSkipsStagesWhilePhysicsFlies) {
  Engine engine;
  QuietRig rig(engine);
  rig.body->useGravity = true;
  rig.root->setPosition(Vec3(0, 500, 0));
  rig.setUp();
  engine.stepFixed(5);
  const float altimeter = rig.aircraft->gaugesAltimeter_output;
  const float speed = rig.aircraft->speed;

  GAircraft::isSimulationPaused() = true;
  engine.stepFixed(50);
  EXPECT_LT(rig.root->position().y, 499.0f);              // the body fell under the engine's physics
  EXPECT_FLOAT_EQ(rig.aircraft->gaugesAltimeter_output, altimeter);  // no stage ran
  EXPECT_FLOAT_EQ(rig.aircraft->speed, speed);
  EXPECT_FALSE(rig.body->isKinematic);
  EXPECT_DOUBLE_EQ(rig.aircraft->ignoreCrashUntil, engine.time().realtimeSinceStartup);

  GAircraft::isSimulationPaused() = false;
  engine.stepFixed(1);
  EXPECT_NEAR(rig.aircraft->gaugesAltimeter_output, rig.root->position().y, 0.5f);
}

TEST(AircraftStep, PhysicsPauseFreezesTheBodyUntilCleared) {
  Engine engine;
  QuietRig rig(engine);
  rig.body->useGravity = true;
  rig.root->setPosition(Vec3(0, 500, 0));
  rig.setUp();
  engine.stepFixed(5);

  GAircraft::isPhysicsPaused() = true;
  engine.stepFixed(1);
  EXPECT_TRUE(rig.body->isKinematic);
  const Vec3 frozen = rig.root->position();
  const float altimeter = rig.aircraft->gaugesAltimeter_output;
  const double pausedAt = engine.time().realtimeSinceStartup;
  EXPECT_DOUBLE_EQ(rig.aircraft->ignoreCrashUntil, pausedAt);
  engine.stepFixed(30);
  EXPECT_EQ(rig.root->position(), frozen);
  EXPECT_FLOAT_EQ(rig.aircraft->gaugesAltimeter_output, altimeter);

  GAircraft::isPhysicsPaused() = false;
  engine.stepFixed(1);
  EXPECT_FALSE(rig.body->isKinematic);
  EXPECT_FLOAT_EQ(rig.aircraft->gaugesAltimeter_output, frozen.y);  // the first step after clearing runs
  engine.stepFixed(5);
  EXPECT_LT(rig.root->position().y, frozen.y);
}

TEST(AircraftStep, ReleasingAPhysicsPauseInFlightIsNoCrash) {
  Engine engine;
  QuietRig rig(engine);
  rig.setUp();
  rig.body->setVelocity(Vec3(0, 0, 50));
  engine.stepFixed(100);
  GAircraft::isPhysicsPaused() = true;
  engine.stepFixed(30);
  GAircraft::isPhysicsPaused() = false;
  engine.stepFixed(30);
  EXPECT_FALSE(rig.aircraft->isCrashed);
}

TEST(AircraftStep, InertiaModel) {
  Engine engine;
  QuietRig rig(engine);
  child(rig.root, "a_surface_", Vec3(-4, 0, -2));
  child(rig.root, "b_surface_", Vec3(4, 1, 2));
  rig.setUp();
  const Vec3 own = rig.body->inertiaTensor();
  ASSERT_EQ(rig.aircraft->kineticsInertiaTensor_original, own);
  engine.stepFixed(3);
  expectNear(rig.body->inertiaTensor(), own, own.x * 1e-5f);  // the defaults keep the body's own tensor

  // Box 8 × 1 × 4: mass weighted towards the tips along X.
  rig.aircraft->kineticsMassRedistribution = Vec3(2, 1, 1);
  engine.stepFixed(1);
  const float dx2 = 64, dy2 = 1, dz2 = 16;
  const Vec3 expected(own.x, own.y * (dz2 + 4 * dx2) / (dz2 + dx2), own.z * (dy2 + 4 * dx2) / (dy2 + dx2));
  expectNear(rig.body->inertiaTensor(), expected, expected.y * 1e-5f);
  expectNear(rig.aircraft->kineticsInertiaTensor, expected, expected.y * 1e-5f);

  // A changed setting is imposed as it stands, every step, and never folded back.
  rig.aircraft->kineticsMassRedistribution = Vec3(1);
  rig.aircraft->kineticsInertiaTensor = Vec3(100, 200, 300);
  engine.stepFixed(2);
  expectNear(rig.body->inertiaTensor(), Vec3(100, 200, 300), 1e-3f);
  EXPECT_EQ(rig.aircraft->kineticsInertiaTensor, Vec3(100, 200, 300));
}

TEST(AircraftStep, Gauges) {
  Engine engine;
  QuietRig rig(engine);
  rig.aircraft->height = 50.0f;
  rig.aircraft->globalSimulationScale = 2.0f;
  rig.root->setPosition(Vec3(0, 100, 0));
  rig.root->setEulerAngles(Vec3(0, 135, 0));
  rig.setUp();
  rig.body->setVelocity(Vec3(0, 4, 0));
  engine.stepFixed(3);
  GAircraft& a = *rig.aircraft;
  const float y = rig.root->position().y;
  // Values of the last step, measured before that step's physics moved the body.
  const float yInStep = y - 4.0f * 0.02f;
  EXPECT_NEAR(a.gaugesAltimeter_output, (yInStep + 50.0f) / 2.0f, 1e-3f);
  EXPECT_NEAR(a.gaugesVario_output, 4.0f / 2.0f, 1e-2f);
  EXPECT_NEAR(a.gaugesHeading_output, -45.0f, 1e-3f);  // arctangent of the ratio, not a compass angle
  EXPECT_NEAR(a.gaugesAirspeed_output, 4.0f / 2.0f, 1e-4f);

  a.gaugesShaft_output = 0.0f;
  engine.stepFixed(1);
  a.gaugesShaft_output = 720.0f;
  engine.stepFixed(1);
  EXPECT_NEAR(a.gaugesRpm_output, 720.0f / 360.0f / 0.02f * 60.0f * 0.25f, 1e-2f);

  rig.body->setVelocity(Vec3(0, 4, 0) + rig.root->up() * 3.0f + rig.root->right() * 1.0f);
  engine.stepFixed(1);
  EXPECT_NEAR(a.gaugesGs_output, 3.0f / 2.0f, 1e-4f);
  EXPECT_NEAR(a.gaugesHGs_output, 1.0f / 2.0f, 1e-4f);
}

TEST(AircraftStep, GaugesHeadingStraightUpIsFinite) {
  Engine engine;
  QuietRig rig(engine);
  rig.root->setEulerAngles(Vec3(-90, 0, 0));
  rig.setUp();
  engine.stepFixed(2);
  EXPECT_TRUE(std::isfinite(rig.aircraft->gaugesHeading_output));
}

TEST(AircraftStep, GaugeGenerationSwitches) {
  Engine engine;
  QuietRig rig(engine);
  GAircraft& a = *rig.aircraft;
  a.gaugesAltimeterGenerate = a.gaugesVarioGenerate = a.gaugesRpmGenerate = false;
  a.gaugesAirspeedGenerate = a.gaugesHeadingGenerate = a.gaugesGsGenerate = false;
  rig.root->setPosition(Vec3(0, 300, 0));
  rig.setUp();
  rig.body->setVelocity(Vec3(3, 2, 1));
  engine.stepFixed(5);
  EXPECT_EQ(a.gaugesAltimeter_output, 0.0f);
  EXPECT_EQ(a.gaugesVario_output, 0.0f);
  EXPECT_EQ(a.gaugesAirspeed_output, 0.0f);
  EXPECT_EQ(a.gaugesGs_output, 0.0f);
  // The previous values are kept in every step, so switching a gauge on shows no jump.
  a.gaugesVarioGenerate = true;
  engine.stepFixed(1);
  EXPECT_NEAR(a.gaugesVario_output, 2.0f, 1e-2f);
}

struct PlaceCase {
  const char* form;
  std::function<bool(GAircraft&, const Vec3&, const Vec3&)> byPose;
  std::function<bool(GAircraft&, const Node&)> byNode;
  bool applySpeed;
  float newSpeed;
  bool applyThrottle;
  float startThrottle;
};

// One form of placeAt with its further arguments, once with a pose and once with a reference node.
#define WH_PLACE(...)                                                                                   \
  [](GAircraft& a, const Vec3& p, const Vec3& e) { return a.placeAt(p, e __VA_OPT__(, ) __VA_ARGS__); }, \
      [](GAircraft& a, const Node& n) { return a.placeAt(n __VA_OPT__(, ) __VA_ARGS__); }

TEST(AircraftStep, PlaceAtForms) {
  const PlaceCase cases[] = {
      {"full", WH_PLACE(true, 40.0f, true, 0.6f), true, 40.0f, true, 0.6f},
      {"applySpeed, newSpeed", WH_PLACE(true, 40.0f), true, 40.0f, false, 0.0f},
      {"applySpeed, newSpeed, applyThrottle", WH_PLACE(true, 40.0f, true), true, 40.0f, true, 0.0f},
      {"applySpeed, applyThrottle, startThrottle", WH_PLACE(true, true, 0.6f), true, 0.0f, true, 0.6f},
      {"newSpeed, startThrottle", WH_PLACE(40.0f, 0.6f), true, 40.0f, true, 0.6f},
      {"tiny newSpeed leaves the velocity", WH_PLACE(0.005f, 1.0f), false, 0.0f, true, 1.0f},
      {"startThrottle out of range leaves the throttle", WH_PLACE(40.0f, 1.5f), true, 40.0f, false, 0.0f},
      {"newSpeed", WH_PLACE(0.005f), false, 0.0f, false, 0.0f},
      {"none", WH_PLACE(), false, 0.0f, false, 0.0f},
  };
  const Vec3 position(10, 200, -30);
  const Vec3 angles(10, 45, 0);
  for (int byNode = 0; byNode < 2; ++byNode) {
    for (const PlaceCase& c : cases) {
      SCOPED_TRACE(std::string(c.form) + (byNode ? " (reference node)" : ""));
      Engine engine;
      QuietRig rig(engine);
      auto* drive = child(rig.root, "prop")->addComponent<GDrive>();
      drive->throttleRpmConversionRatio = 100.0f;
      drive->drive_shaft = 5.0f;
      rig.body->isKinematic = true;
      rig.setUp();
      rig.aircraft->inputThrottle_internal = rig.aircraft->inputThrottle_internal2 = 0.77f;
      ASSERT_FALSE(GAircraft::GAircraftDropPointVelocity());

      bool result = false;
      if (byNode) {
        Node* spawn = engine.createNode("Spawn");
        spawn->setPosition(position);
        spawn->setEulerAngles(angles);
        result = c.byNode(*rig.aircraft, *spawn);
      } else {
        result = c.byPose(*rig.aircraft, position, angles);
      }
      EXPECT_TRUE(result);
      EXPECT_TRUE(GAircraft::GAircraftDropPointVelocity());
      expectNear(rig.root->position(), position, 1e-4f);
      EXPECT_LT(angleBetween(rig.root->rotation(), euler(angles)), 0.01f);
      if (c.applySpeed) {
        EXPECT_FALSE(rig.body->isKinematic);
        expectNear(rig.body->velocity(), rig.root->forward() * c.newSpeed, 1e-3f);
        expectNear(rig.body->angularVelocity(), Vec3(0), 1e-6f);
      } else {
        EXPECT_TRUE(rig.body->isKinematic);
      }
      if (c.applyThrottle) {
        EXPECT_FLOAT_EQ(rig.aircraft->inputThrottle_internal, c.startThrottle);
        EXPECT_FLOAT_EQ(rig.aircraft->inputThrottle_internal2, c.startThrottle);
        EXPECT_FLOAT_EQ(drive->drive_rpm, 100.0f * c.startThrottle);
        EXPECT_FLOAT_EQ(drive->drive_shaft, 0.0f);
      } else {
        EXPECT_FLOAT_EQ(rig.aircraft->inputThrottle_internal, 0.77f);
        EXPECT_FLOAT_EQ(drive->drive_shaft, 5.0f);
      }
    }
  }
}
#undef WH_PLACE

TEST(AircraftStep, FindGAircraftWalksUpToTheGivenDepth) {
  Engine engine;
  QuietRig rig(engine);
  Node* wing = child(rig.root, "wing");
  Node* flap = child(wing, "flap");
  EXPECT_EQ(GAircraft::findGAircraft(rig.root, 0), rig.aircraft);
  EXPECT_EQ(GAircraft::findGAircraft(flap, 1), nullptr);
  EXPECT_EQ(GAircraft::findGAircraft(flap, 2), rig.aircraft);
  EXPECT_EQ(GAircraft::findGAircraft(flap, 10), rig.aircraft);
  EXPECT_EQ(GAircraft::findGAircraft(engine.createNode("elsewhere"), 10), nullptr);
  EXPECT_EQ(GAircraft::findGAircraft(nullptr, 3), nullptr);

  Node* alias = engine.createNode("Alias");
  alias->addComponent<Rigidbody>();
  auto* manager = testing_flight::addComponentNamed<GAircraft>(alias, "GSurfaceManager");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(GAircraft::findGAircraft(child(alias, "part"), 1), manager);
}

TEST(AircraftStep, LogWritesOnlyWhileDebugNodesIsSet) {
  Engine engine;
  QuietRig rig(engine);
  InfoLines log;
  EXPECT_FALSE(rig.aircraft->log("quiet"));
  rig.aircraft->globalDebugNodes = true;
  EXPECT_TRUE(rig.aircraft->log("loud"));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"loud"});
}

TEST(AircraftStep, SingletonIsTheFirstAndTheTagReadersLogThroughIt) {
  Engine engine;
  AircraftRig first(engine, "First");
  first.setUp();
  ASSERT_EQ(GAircraft::singleton(), first.aircraft);
  AircraftRig second(engine, "Second");
  second.setUp();
  EXPECT_EQ(GAircraft::singleton(), first.aircraft);

  InfoLines log;
  first.aircraft->globalDebugNodes = false;
  EXPECT_FLOAT_EQ(GAircraft::ReplaceFloatIgnoreCase("x_wash:0.5_", "wash", 1.0f), 0.5f);
  EXPECT_TRUE(second.aircraft->ReplaceBoolIgnoreCase("x_flag:Enabled_", "flag", false));
  // Numbers go through the singleton (quiet now), truth values through the aircraft asked.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"    x_flag:Enabled_ flag is [true]"});

  Node::destroy(first.root);
  engine.frame(0.0f);
  EXPECT_EQ(GAircraft::singleton(), nullptr);
  log.capture.clear();
  EXPECT_FLOAT_EQ(GAircraft::ReplaceFloatIgnoreCase("x_wash:0.5_", "wash", 1.0f), 0.5f);
  EXPECT_TRUE(log.lines().empty());
}

TEST(AircraftStep, NitroSoundFollowsTheBoostAndFallsSilentWhenPaused) {
  Engine engine;
  Node* soundNode = engine.createNode("sound_nitro");
  auto* sound = soundNode->addComponent<AudioSource>();
  QuietRig rig(engine);
  rig.setUp();
  ASSERT_EQ(rig.aircraft->nitroSound(), sound);
  rig.aircraft->kThrottle_ntr_multiplier = 2.5f;
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(sound->volume, 1.5f);
  GAircraft::isSimulationPaused() = true;
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(sound->volume, 0.0f);
}

TEST(AircraftStep, VibrationOperationsUseTheEngineClocks) {
  Engine engine;
  QuietRig rig(engine);
  rig.setUp();
  GAircraft& a = *rig.aircraft;
  EXPECT_EQ(a.vibration(16), 0.0f);
  EXPECT_EQ(a.vibration(-1), 0.0f);
  for (int i = 0; i < 500; ++i) {
    engine.stepFixed(1);
    const float v = a.vibration(i % 4);
    ASSERT_LE(std::fabs(v), 0.5f);
  }

  EXPECT_TRUE(a.vibrationSet(Vec3(0, 1, 0), 2.0f, 1.0f, 10.0f));
  engine.stepFixed(2);
  const Vec3 first = a.vibrationGet();
  const float r = a.vibrationTime / a.vibrationDuration;
  EXPECT_GT(r, 0.9f);
  EXPECT_LT(r, 1.0f);
  EXPECT_NEAR(first.y, 2.0f * r * std::cos(r * 10.0f), 1e-5f);
  EXPECT_EQ(a.vibrationGet(), first);  // read twice within one step: the same vector
  engine.stepFixed(60);
  EXPECT_EQ(a.vibrationGet(), Vec3(0));
}

TEST(AircraftStep, FixedStepAllocatesNothingInSteadyState) {
  Engine engine;
  QuietRig rig(engine);
  engine.createNode("Wind")->addComponent<GWindBasic>();
  for (int i = 0; i < 40; ++i)
    child(rig.root, "panel" + std::to_string(i) + "_surface_id:p" + std::to_string(i) + "_",
          Vec3(static_cast<float>(i % 10) - 5.0f, 0, static_cast<float>(i / 10)), Vec3(1, 0.1f, 0.5f));
  child(rig.root, "elev_pivot_axis1:elevator_axis1min:-20_axis1max:20_");
  child(rig.root, "needle_pivot_axis1:altimeter_axis1mul:0.001_");
  child(rig.root, "prop_engine_");
  child(rig.root, "tip_trail_");
  child(rig.root, "cam_camera_");
  rig.root->setPosition(Vec3(0, 500, 0));
  rig.setUp();
  rig.body->setVelocity(Vec3(0, 0, 40));
  rig.aircraft->vibrationSet(Vec3(0, 1, 0), 1.0f, 2.0f, 5.0f);
  // Warm-up: named values and vibrator slots are made on first use.
  for (int i = 0; i < 10; ++i) {
    engine.stepFixed(1);
    rig.aircraft->vibration(i % 5);
  }

  // The aircraft's own step, called as the engine calls it; the engine frame
  // (physics, other components) runs between the counted steps.
  rig.aircraft->setEnabled(false);
  std::size_t allocations = 0;
  for (int i = 0; i < 300; ++i) {
    {
      testing::ScopedAllocationCounter counter;
      rig.aircraft->fixedUpdate();
      rig.aircraft->vibration(i % 5);
      allocations += counter.count();
    }
    engine.stepFixed(1);
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_GT(rig.aircraft->speed, 30.0f);  // the step really ran
}

}  // namespace
}  // namespace wh
