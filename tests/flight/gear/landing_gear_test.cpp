// Landing gear: the brake torque rules and the friction fade of GLandingGear
// on a real wheel collider, its motor torque and visible suspension, and the
// skid/float GSLandingGearAux: push-off at both ends of its ray, the
// one-sided side-speed rule, its own colliders, log lines and activation.
#include "flight/aircraft_rig.h"

#include "flight/pivots/GPivot.h"
#include "flight/gear/GLandingGear.h"
#include "flight/gear/GSLandingGearAux.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using testing_flight::child;

/// A wheel below an aircraft whose own step is switched off, so a test sets
/// the speed, brake channel and crash flag that the gear reads.
struct WheelRig : AircraftRig {
  explicit WheelRig(Engine& e) : AircraftRig(e) {
    aircraft->globalDebugNodes = false;
    aircraft->setEnabled(false);
    Node* n = child(root, "wheel", Vec3(0, -1, 2));
    wheel = n->addComponent<WheelCollider>();
    wheel->forwardFriction.extremumValue = 2.0f;
    wheel->forwardFriction.asymptoteValue = 1.0f;
    wheel->sidewaysFriction.extremumValue = 3.0f;
    wheel->sidewaysFriction.asymptoteValue = 1.5f;
    gear = testing_flight::addComponentNamed<GLandingGear>(n, "GSWheelAux");
  }
  WheelCollider* wheel = nullptr;
  GLandingGear* gear = nullptr;
};

TEST(LandingGearBrakes, TorqueTable) {
  struct Case {
    const char* what;
    float speed, brakes;
    bool crashed = false;
    bool parkingOverrides = true;
    bool parkingEnabled = true;
    float expected;
  } const cases[] = {
      {"parking brake below 2", 1.5f, 0.0f, false, true, true, 25.0f},
      {"residual above 2", 3.0f, 0.0f, false, true, true, 1.0f},
      {"parking brake wins over the input", 1.0f, 1.0f, false, true, true, 25.0f},
      {"input wins when parking does not override", 1.0f, 1.0f, false, false, true, 1000.0f},
      {"0.05 counts as no input", 3.0f, 0.05f, false, true, true, 1.0f},
      {"half brake", 10.0f, 0.5f, false, true, true, 500.0f},
      {"parking switched off", 1.0f, 0.0f, false, true, false, 1.0f},
      {"crashed", 10.0f, 0.0f, true, true, true, 100000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    WheelRig rig(engine);
    rig.gear->parkAutoBrakeSpeedThresholdForce = c.parkingOverrides;
    rig.gear->enabledParkAutoBrake = c.parkingEnabled;
    rig.aircraft->speed = c.speed;
    rig.aircraft->inputBrakes_output = c.brakes;
    rig.aircraft->isCrashed = c.crashed;
    engine.stepFixed(1);
    EXPECT_FLOAT_EQ(rig.gear->brakeForce_unfiltered, c.expected);
    EXPECT_FLOAT_EQ(rig.gear->brakeForce_filtered, 0.25f * c.expected);
    EXPECT_FLOAT_EQ(rig.wheel->brakeTorque, 0.25f * c.expected);
  }
}

TEST(LandingGearBrakes, HighSpeedFormulaAndFilter) {
  Engine engine;
  WheelRig rig(engine);
  rig.gear->brakeForceHighSpeedThreshold = 50.0f;
  rig.gear->brakeForceHighSpeed = -10.0f;  // the magnitude counts
  rig.gear->brakeForceHighSpeedExponent = 2.0f;
  rig.aircraft->speed = 60.0f;
  rig.aircraft->inputBrakes_output = 0.5f;
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(rig.gear->brakeForce_unfiltered, 10.0f * 3600.0f * 0.5f);

  rig.aircraft->isCrashed = true;
  engine.stepFixed(60);
  EXPECT_NEAR(rig.wheel->brakeTorque, 100000.0f, 10.0f);  // 0.75^60 of the way left
}

TEST(LandingGearFriction, FadesWithSpeedAndCrash) {
  struct Case {
    float speed;
    bool crashed;
    float factor;
  } const cases[] = {
      {0.0f, false, 1.0f},
      {30.0f, false, 0.5f},
      {60.0f, false, 0.25f},
      {60.0f, true, std::pow(2.0f, -1.0f / 3.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Engine engine;
    WheelRig rig(engine);
    rig.aircraft->speed = c.speed;
    rig.aircraft->isCrashed = c.crashed;
    engine.stepFixed(1);
    // base values are the collider's own, taken at start
    EXPECT_FLOAT_EQ(rig.gear->forwardFrictionExtremumValue, 2.0f);
    EXPECT_NEAR(rig.wheel->forwardFriction.extremumValue, 2.0f * c.factor, 1e-5f);
    EXPECT_NEAR(rig.wheel->forwardFriction.asymptoteValue, 1.0f * c.factor, 1e-5f);
    EXPECT_NEAR(rig.wheel->sidewaysFriction.extremumValue, 3.0f * c.factor, 1e-5f);
    EXPECT_NEAR(rig.wheel->sidewaysFriction.asymptoteValue, 1.5f * c.factor, 1e-5f);
  }
}

TEST(LandingGearFriction, ZeroDivisorMeansNoFade) {
  Engine engine;
  WheelRig rig(engine);
  rig.gear->frictionExponentDivisorCoefficient = 0.0f;
  rig.aircraft->speed = 0.0f;  // 0 / 0 would poison the tyre with NaN
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(rig.wheel->forwardFriction.extremumValue, 2.0f);
  rig.aircraft->speed = 80.0f;
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(rig.wheel->sidewaysFriction.asymptoteValue, 1.5f);
}

TEST(LandingGearTorque, ThrottleOrNamedValue) {
  Engine engine;
  WheelRig rig(engine);
  rig.gear->enableTorque = true;
  rig.aircraft->inputThrottle_output = 0.7f;
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(rig.wheel->motorTorque, 7.0f);
  rig.gear->torqueUsePivot = "tug";
  GPivot::setAnyPivot("tug", -2.0f);
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(rig.wheel->motorTorque, -20.0f);
}

TEST(LandingGearVisuals, AirborneSuspensionHangsAtFullTravelKeepingItsSidePlace) {
  Engine engine;
  WheelRig rig(engine);
  Node* strut = child(rig.wheel->node(), "strut", Vec3(0.2f, -0.1f, 0.3f));
  rig.gear->visibleWheelSuspension = strut;
  rig.wheel->suspensionDistance = 0.3f;
  rig.wheel->radius = 0.4f;
  engine.stepFixed(1);
  // nothing below: the tyre bottom at full extension, 0.7 below the suspension top
  EXPECT_NEAR(strut->localPosition().y, -0.7f, 1e-4f);
  EXPECT_NEAR(strut->localPosition().x, 0.2f, 1e-5f);
  EXPECT_NEAR(strut->localPosition().z, 0.3f, 1e-5f);
}

TEST(LandingGear, WithoutWheelColliderDoesNothing) {
  Engine engine;
  WheelRig rig(engine);
  GLandingGear* bare = child(rig.root, "bare")->addComponent<GLandingGear>();
  rig.aircraft->isCrashed = true;
  engine.stepFixed(2);
  EXPECT_EQ(bare->wheelcollider, nullptr);
  EXPECT_EQ(bare->gAircraft, rig.aircraft);
  EXPECT_EQ(bare->brakeForce_filtered, 0.0f);
}

// --- skid / float -------------------------------------------------------------------

/// A 100 kg gravity-free body with a float 1 m below its root, and a static
/// ground slab whose top is placed by the test.
struct FloatRig : AircraftRig {
  explicit FloatRig(Engine& e) : AircraftRig(e, "Boat") {
    aircraft->globalDebugNodes = false;
    aircraft->setEnabled(false);
    body->mass = 100.0f;
    gearNode = child(root, "Float", Vec3(0, -1, 0));
    gear = gearNode->addComponent<GSLandingGearAux>();
    gear->debugVerbose = false;
    ground = e.createNode("ground");
    ground->addComponent<BoxCollider>()->size = Vec3(50, 1, 50);
  }
  /// Top of the ground this far below the float node, in place for the next step.
  void groundAt(float depthBelowFloat) {
    ground->setPosition(Vec3(0, -1 - depthBelowFloat - 0.5f, 0));
    gear->setEnabled(false);
    engine.stepFixed(1);  // the physics layer takes the ground's new pose
    gear->setEnabled(true);
  }
  /// Force on the body over the last step, N.
  Vec3 force(const Vec3& velocityBefore) const { return (body->velocity() - velocityBefore) * body->mass / 0.02f; }

  Node* gearNode = nullptr;
  GSLandingGearAux* gear = nullptr;
  Node* ground = nullptr;
};

TEST(SkidGear, PushOffAtBothEndsOfTheRay) {
  // the ray runs from 1/3 to 2/3 below the float
  struct Case {
    float depth;
    float expectedPerKg;
  } const cases[] = {
      {1.0f / 3.0f + 0.001f, 1.0f + 2.0f * (1.0f - 0.003f)},  // at its start: separatorMaxForce
      {2.0f / 3.0f - 0.001f, 1.0f + 2.0f * 0.003f},           // at its end: separatorMinForce
      {0.5f, 2.0f},                                          // half way
      {0.8f, 0.0f},                                          // beyond the ray: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    Engine engine;
    FloatRig rig(engine);
    rig.gear->separatorMinForce = 1.0f;
    rig.groundAt(c.depth);
    engine.stepFixed(1);
    const Vec3 f = rig.force(Vec3(0));
    EXPECT_NEAR(f.y, c.expectedPerKg * 100.0f, 0.5f);
    EXPECT_NEAR(f.x, 0.0f, 1e-3f);
    EXPECT_NEAR(f.z, 0.0f, 1e-3f);
  }
}

TEST(SkidGear, NegativeSideSpeedIsNeverShortened) {
  struct Case {
    float sideSpeed, expectedForcePerKg;
  } const cases[] = {
      {5.0f, -1.0f},   // cut to sidewaysFrictionMaxSpeed 1
      {0.5f, -0.5f},
      {-5.0f, 5.0f},   // taken in full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sideSpeed);
    Engine engine;
    FloatRig rig(engine);
    rig.gear->separatorForce = false;
    rig.gear->velocityFilter = 0.0f;  // keeps the velocity the test gives it
    rig.groundAt(0.5f);
    engine.frame(0.0f);  // start
    rig.gear->velocity = Vec3(c.sideSpeed, 0, 0);
    engine.stepFixed(1);
    const Vec3 f = rig.force(Vec3(0));
    EXPECT_NEAR(f.x, c.expectedForcePerKg * 100.0f, 0.5f);
    EXPECT_NEAR(f.y, 0.0f, 1e-3f);
  }
}

TEST(SkidGear, ResidualFrictionIsCutToItsMaxSpeed) {
  Engine engine;
  FloatRig rig(engine);
  rig.gear->separatorForce = false;
  rig.gear->velocityFilter = 0.0f;
  rig.gear->forwardFrictionMinMultiplier = rig.gear->forwardFrictionMaxMultiplier = 2.0f;
  rig.groundAt(0.5f);
  engine.frame(0.0f);
  rig.gear->velocity = Vec3(0, 0, -7);  // along neither the ray nor the spin axis
  engine.stepFixed(1);
  EXPECT_NEAR(rig.force(Vec3(0)).z, 1.0f * 2.0f * 100.0f, 0.5f);
}

TEST(SkidGear, IgnoresItsOwnAircraftsColliders) {
  Engine engine;
  FloatRig rig(engine);
  // a hull collider right across the ray
  child(rig.root, "hull", Vec3(0, -1.5f, 0))->addComponent<BoxCollider>()->size = Vec3(1, 0.1f, 1);
  rig.groundAt(5.0f);
  engine.stepFixed(1);
  EXPECT_NEAR(rig.body->velocity().y, 0.0f, 1e-6f);
}

TEST(SkidGear, LogLinesAndMarkers) {
  Engine engine;
  FloatRig rig(engine);
  rig.gear->debugVerbose = true;
  Node* marker = engine.createNode("marker");
  rig.gear->debug = marker;
  rig.gear->projectorBaseDistance = 0.25f;
  rig.gear->projectorMaxDistance = 0.75f;
  rig.groundAt(0.5f);
  testing_flight::InfoLines log;
  engine.stepFixed(1);
  EXPECT_TRUE(log.capture.contains("gearsdown = true; gears = 1; gaircraft = Boat;"));
  EXPECT_TRUE(log.capture.contains("Float BasicGears: separator 0-1 = 0.5"));
  // the marker: gear position plus the spin axis
  EXPECT_NEAR(marker->position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(marker->position().y, -1.0f, 1e-4f);
}

TEST(SkidGear, ActivationAndScale) {
  {
    Engine engine;
    FloatRig rig(engine);
    rig.gear->activationCondition = GSLandingGearAux::TActivationCondition::never;
    engine.stepFixed(1);
    EXPECT_FALSE(rig.gearNode->activeSelf());
  }
  {
    Engine engine;
    FloatRig rig(engine);
    Node* wheels = child(rig.root, "wheels");
    rig.gear->activationExclude = wheels;
    rig.gearNode->setLocalScale(Vec3(3, 3, 3));
    engine.stepFixed(1);
    EXPECT_FALSE(wheels->activeSelf());
    EXPECT_TRUE(rig.gearNode->activeSelf());
    EXPECT_EQ(rig.gear->parentRigidbody, rig.body);
    EXPECT_EQ(rig.gear->parentGAircraft, rig.aircraft);
    EXPECT_FLOAT_EQ(rig.gear->projectorDistanceScale, 3.0f);
    EXPECT_FLOAT_EQ(rig.gear->projectorMaxDistance, 2.0f);
  }
}

}  // namespace
}  // namespace wh
