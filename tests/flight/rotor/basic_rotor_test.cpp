// The basic rotor: its ground, translational and overspeed factors, the
// collective's cap and climb reduction, the lift points' offsets, cyclic,
// tail force and self-levelling on a real body, the on/off factor, bad
// inputs and the fixed step's allocations.
#include "flight/aircraft_rig.h"

#include "common/AllocationCounter.h"
#include "flight/drives/GBasicRotor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using testing_flight::child;

constexpr float kG = 9.81f;

/// A gravity-free 1000 kg body with one basic rotor at its centre; the rotor
/// powers up in one step so that each test sees the full model at once.
struct RotorRig : AircraftRig {
  explicit RotorRig(Engine& e, const std::string& extraTags = "") : AircraftRig(e) {
    aircraft->globalDebugNodes = false;
    // The tests write the four _output values directly and expect them to hold over many steps, so
    // all four axes are set to the user source.
    aircraft->inputThrottleSource = GAircraft::TAxisSource::user;
    aircraft->inputRudderSource = GAircraft::TAxisSource::user;
    aircraft->inputElevatorSource = GAircraft::TAxisSource::user;
    aircraft->inputAileronsSource = GAircraft::TAxisSource::user;
    // The drive is described by its node's name, so the child has to exist before setUp() runs.
    // extraTags simply continues that name and must be written as name:value_ pairs, closing
    // underscore included.
    child(root, "r_drive_preset:attackHelicopter_poweredFactorFilter:1_" + extraTags);
    setUp();
    neutral();
  }
  // Valid only after setUp() has filled the list; the rig has a single drive, hence index 0.
  LabeledSurfaceDriveDesc& rotor() { return *aircraft->labeled_surfacedrives[0]; }
  /// Cyclic and rudder centred; a throttle of −bias makes no collective at all.
  void neutral(float throttle = -0.05f) {
    aircraft->inputThrottle_output = throttle;
    // These three axes are centred at 0.5, with 0 and 1 as the ends the tests use, unlike the
    // throttle, which the tests also drive negative.
    aircraft->inputElevator_output = 0.5f;
    aircraft->inputAilerons_output = 0.5f;
    aircraft->inputRudder_output = 0.5f;
  }
  // The sine of the nose's angle above the horizon: 0 when level, positive with the nose up. A
  // limit of 0.01 is therefore about 0.6 degrees.
  float upDotForward() const { return dot(kVecUp, root->forward()); }
  float upDotRight() const { return dot(kVecUp, root->right()); }
};

// --- factors ------------------------------------------------------------------------------

TEST(BasicRotorFactors, GroundFactorOverOneRotorDiameter) {
  // Rotor of 5 m blades (10 m diameter); g = 10 × (10 / 1)^(−h / 10), within 1..10.
  struct Case {
    const char* what;
    GAircraft::TGroundEffectType type;
    // distanceToGround decides whether the ground counts at all, and height feeds the power law.
    // At height 5 that gives 10 × 10^(−0.5) = 3.1623; at 20 it gives 0.1, raised to 1; at −2 it
    // gives 15.8, cut to 10. The row with distance 25 has height 0, so only the distance can bring
    // its result down to 1.
    float distanceToGround, height, expected;
  } const cases[] = {
      {"on the ground", GAircraft::TGroundEffectType::helicoptersoft, 1.0f, 0.0f, 10.0f},
      {"half a diameter up", GAircraft::TGroundEffectType::helicoptersoft, 5.0f, 5.0f, 3.1623f},
      {"one diameter up", GAircraft::TGroundEffectType::helicoptersoft, 10.0f, 10.0f, 1.0f},
      {"two diameters up: raised to 1", GAircraft::TGroundEffectType::helicoptersoft, 19.0f, 20.0f, 1.0f},
      {"below the ground: cut to the maximum", GAircraft::TGroundEffectType::helicoptersoft, 1.0f, -2.0f, 10.0f},
      {"ground beyond the probe", GAircraft::TGroundEffectType::helicoptersoft, 25.0f, 0.0f, 1.0f},
      {"another ground-effect type", GAircraft::TGroundEffectType::airplanesoft, 1.0f, 0.0f, 1.0f},
  };
  Engine engine;
  RotorRig rig(engine);
  GAircraft& a = *rig.aircraft;
  a.kineticsGroundEffectMaxValue = 10.0f;
  a.kineticsGroundEffectCoeficient = 1.0f;
  a.kineticsGroundEffectCoeficientDistance = 10.0f;
  a.yPositionOfGround = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    a.kineticsGroundEffect = c.type;
    a.distanceToGround = c.distanceToGround;
    EXPECT_NEAR(GBasicRotor::groundFactor(a, c.height), c.expected, 1e-3f);
  }
}

TEST(BasicRotorFactors, TranslationalLiftIsZeroAtRestForAnyFactor) {
  struct Case {
    // The moving rows fit factor^(−100 / speed): 10 at 20 m/s gives 10^(−5). At rest that exponent
    // has no finite value, and a factor of 0.5 would grow without bound while 1 would stay at 1,
    // so zero speed needs its own answer of 0.
    float velocityFactor, speed, expected;
  } const cases[] = {
      {10.0f, 0.0f, 0.0f},   {10.0f, 10.0f, 1e-10f}, {10.0f, 20.0f, 1e-5f},
      {10.0f, 100.0f, 0.1f}, {0.5f, 0.0f, 0.0f},     {1.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "factor " << c.velocityFactor << " at " << c.speed << " m/s");
    GDriveSettings d;
    d.basicRotorVelocityFactor = c.velocityFactor;
    const float t = GBasicRotor::translationalFactor(d, c.speed);
    EXPECT_TRUE(std::isfinite(t));
    // The relative part suits results as small as 1e-10; the tiny absolute part keeps the zero
    // rows from demanding a tolerance of nothing.
    EXPECT_NEAR(t, c.expected, c.expected * 1e-3f + 1e-12f);
  }
}

TEST(BasicRotorFactors, OverspeedFactorsStartAtTheirSpeeds) {
  struct Case {
    float speed, pitch, roll, yaw;
  } const cases[] = {
      {0.0f, 0.0f, 0.0f, 0.0f},     // all quiet at rest
      {60.0f, 0.0f, 0.0f, 0.0f},    // yaw's floor of 1 still holds
      {200.0f, 0.2548f, 0.3105f, 3.7797f},
      {-200.0f, 0.2548f, 0.3105f, 3.7797f},  // the sign of the forward speed does not matter
      {347.5f, 0.9f, 0.9538f, 19.077f},
      {496.25f, 1.8622f, 1.9f, 75.71f},
  };
  GDriveSettings d;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.speed << " m/s");
    // The tolerance is absolute near zero and grows with the expected value, so 75.71 is allowed
    // about 0.077 while a quiet factor must stay within 0.001.
    EXPECT_NEAR(GBasicRotor::overspeedPitch(d, c.speed), c.pitch, 1e-3f * (1.0f + c.pitch));
    EXPECT_NEAR(GBasicRotor::overspeedRoll(d, c.speed), c.roll, 1e-3f * (1.0f + c.roll));
    EXPECT_NEAR(GBasicRotor::overspeedYaw(d, c.speed), c.yaw, 1e-3f * (1.0f + c.yaw));
  }
}

// --- collective ----------------------------------------------------------------------------

TEST(BasicRotorCollective, CapAndClimbReduction) {
  // Body velocities (m/s) read as the rotor's air velocity; throttle 1 is t = 1.05.
  struct Case {
    const char* what;
    Vec3 velocity;
    // The share of 1.1 times the weight that is left after the cap or the climb reduction.
    // Reduction depends on moving along the thrust: climbing with up-thrust and sinking with
    // down-thrust both get 0.0015, while sinking against up-thrust keeps the cap of 0.005.
    float throttle, reduction;
  } const cases[] = {
      {"at rest: the cap", Vec3(0), 1.0f, 0.005f},
      {"climbing at 11 with 50 forward", Vec3(0, 11, 50), 1.0f, 0.15f * 0.01f},
      {"sinking at 11 with 50 forward: the cap", Vec3(0, -11, 50), 1.0f, 0.005f},
      {"sinking with down-thrust", Vec3(0, -11, 50), -1.0f, 0.15f * 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    RotorRig rig(engine);
    rig.aircraft->kineticsSurfaceMethod = GAircraft::TSurfaceMethod::bodyPointVelocity;
    engine.stepFixed(1);  // first frames: no forces
    rig.aircraft->inputThrottle_output = c.throttle;
    rig.body->setVelocity(c.velocity);
    engine.stepFixed(1);
    // The throttle bias of 0.05 is added here as the rotor adds it. At rest with full throttle, t
    // = 1.05 and common = 1.1 × 1000 × 9.81 × 1.05 × 0.005 = 56.65 N.
    const float t = c.throttle + 0.05f;
    const float common = 1.1f * 1000.0f * kG * t * c.reduction;
    // The neutral first step left the filter at zero, so one step brings it to 0.9 of the target,
    // about 50.99 N at rest. The down-thrust row is negative, which is why the tolerance takes the
    // absolute value.
    EXPECT_NEAR(rig.aircraft->engine_force_common_filtered, 0.9f * common, std::fabs(common) * 1e-3f);
  }
}

TEST(BasicRotorCollective, MoreThrottleRaisesTheAircraftFaster) {
  float last = 0.0f;
  // Throttle 0 must already climb, because the bias leaves t = 0.05; each later row must beat the
  // velocity of the one before.
  for (float throttle : {0.0f, 0.3f, 1.0f}) {
    SCOPED_TRACE(throttle);
    Engine engine;
    RotorRig rig(engine, "throttleForwardRearOffset:0_");
    rig.neutral(throttle);
    engine.stepFixed(50);
    const Vec3 v = rig.body->velocity();
    EXPECT_GT(v.y, last);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_NEAR(rig.upDotForward(), 0.0f, 1e-3f) << "a centred cyclic with a balanced disc keeps it level";
    last = v.y;
  }
  // Keeps the test from passing on three rising but negligible speeds.
  EXPECT_GT(last, 1.0f);
}

TEST(BasicRotorCollective, NothingUntilTheFirstFramesAndSinkingWhenSwitchedOff) {
  Engine engine;
  RotorRig rig(engine);
  rig.aircraft->simulationFirstFrames = 3;
  rig.aircraft->Restart();
  // Full throttle and rudder make the zeros below meaningful: the start-up frames hold the forces
  // back, not a lack of input.
  rig.neutral(1.0f);
  rig.aircraft->inputRudder_output = 1.0f;
  engine.stepFixed(3);
  EXPECT_EQ(rig.rotor().poweredFactor, 0.0f);
  EXPECT_EQ(rig.rotor().drive_rpm, 0.0f);
  EXPECT_EQ(rig.body->velocity(), Vec3(0));

  // The fourth step is the first one past the start-up frames, and with a filter of 1 the powered
  // factor reaches its full value in it.
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(rig.rotor().poweredFactor, 1.0f);
  EXPECT_FLOAT_EQ(rig.rotor().drive_rpm, 700.0f);

  rig.rotor().powered = false;
  // With this slow filter each unpowered step keeps 0.995 of the factor, so 200 steps leave about
  // 0.367.
  rig.rotor().poweredFactorFilter = 0.005f;
  engine.stepFixed(200);
  EXPECT_NEAR(rig.rotor().poweredFactor, std::pow(0.995f, 200.0f), 1e-3f);
}

// --- lift points, cyclic and tail ----------------------------------------------------------

TEST(BasicRotorPoints, OffsetsMoveTheCollectiveToTheirSide) {
  // After one second of collective, which way the disc tipped: a positive
  // front/rear offset lifts the front, a positive left/right one the left.
  struct Case {
    float forwardRear, leftRight;
    int noseUp, leftUp;  // +1 up, −1 down, 0 level
  } const cases[] = {
      {0.0f, 0.0f, 0, 0},   {0.5f, 0.0f, 1, 0},  {-0.5f, 0.0f, -1, 0},
      {0.0f, 0.5f, 0, 1},   {0.0f, -0.5f, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "FR " << c.forwardRear << " LR " << c.leftRight);
    Engine engine;
    RotorRig rig(engine, "throttleForwardRearOffset:" + std::to_string(c.forwardRear) +
                             "_throttleLeftRightOffset:" + std::to_string(c.leftRight) + "_");
    rig.neutral(0.5f);
    engine.stepFixed(50);
    // The right axis points below the horizon when the left side is up, hence the minus sign.
    const float noseUp = rig.upDotForward(), leftUp = -rig.upDotRight();
    // Multiplying by the sign lets one check serve both directions. A tilt must pass 0.01 while a
    // level axis stays within 0.001, so drift cannot be mistaken for a response.
    auto expectSide = [](float value, int sign) {
      if (sign == 0)
        EXPECT_NEAR(value, 0.0f, 1e-3f);
      else
        EXPECT_GT(value * static_cast<float>(sign), 0.01f);
    };
    expectSide(noseUp, c.noseUp);
    expectSide(leftUp, c.leftUp);
  }
}

TEST(BasicRotorPoints, CyclicTiltsTheWayItIsPushed) {
  // Elevator above 0.5 raises the nose; ailerons above 0.5 lower the right side.
  struct Case {
    // The rig's neutral throttle stays in force, so there is no collective and the tilt comes from
    // the cyclic alone.
    float elevator, ailerons;
    int noseUp, rightDown;
  } const cases[] = {
      {1.0f, 0.5f, 1, 0}, {0.0f, 0.5f, -1, 0}, {0.5f, 1.0f, 0, 1}, {0.5f, 0.0f, 0, -1}, {0.5f, 0.5f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "elevator " << c.elevator << " ailerons " << c.ailerons);
    Engine engine;
    RotorRig rig(engine, "throttleForwardRearOffset:0_");
    rig.aircraft->inputElevator_output = c.elevator;
    rig.aircraft->inputAilerons_output = c.ailerons;
    engine.stepFixed(25);
    const float noseUp = rig.upDotForward(), rightDown = -rig.upDotRight();
    if (c.noseUp == 0)
      EXPECT_NEAR(noseUp, 0.0f, 1e-3f);
    else
      EXPECT_GT(noseUp * static_cast<float>(c.noseUp), 0.01f);
    if (c.rightDown == 0)
      EXPECT_NEAR(rightDown, 0.0f, 1e-3f);
    else
      EXPECT_GT(rightDown * static_cast<float>(c.rightDown), 0.01f);
  }
}

TEST(BasicRotorPoints, TailForceYawsWithTheRudder) {
  // The tail sits behind the rotor: rudder above 0.5 pushes it left and the nose right.
  struct Case {
    float rudder;
    int noseRight;
  } const cases[] = {{1.0f, 1}, {0.0f, -1}, {0.5f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rudder);
    Engine engine;
    // 500 N of tail force per unit of rudder suits the rig's small inertia
    RotorRig rig(engine, "throttleForwardRearOffset:0_yawForceMultiplier:500_");
    rig.aircraft->inputRudder_output = c.rudder;
    engine.stepFixed(25);
    // The rig starts facing along the world's forward axis, so this is 0 at first and turns
    // positive as the nose swings right.
    const float noseRight = dot(rig.root->forward(), kVecRight);
    if (c.noseRight == 0)
      EXPECT_NEAR(noseRight, 0.0f, 1e-4f);
    else
      EXPECT_GT(noseRight * static_cast<float>(c.noseRight), 0.01f);
    EXPECT_NEAR(rig.upDotForward(), 0.0f, 0.05f) << "a side force at the tail mostly yaws";
  }
}

TEST(BasicRotorPoints, TiltedDiscLevelsItselfWithCentredControls) {
  struct Case {
    Vec3 euler;  // degrees
  } const cases[] = {{Vec3(15, 0, 0)}, {Vec3(-15, 0, 0)}, {Vec3(0, 0, 20)}, {Vec3(0, 0, -20)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.euler.x << " " << c.euler.z);
    Engine engine;
    RotorRig rig(engine, "throttleForwardRearOffset:0_");
    engine.stepFixed(1);
    // Placed after the first step, so that the disc can start levelling in the next one.
    rig.aircraft->placeAt(Vec3(0), c.euler);
    engine.stepFixed(1);
    // The baseline is taken after one step in the new attitude. Absolute values make tilts to
    // either side comparable, and an overshoot past level counts as tilt too.
    const float pitch0 = std::fabs(rig.upDotForward()), roll0 = std::fabs(rig.upDotRight());
    engine.stepFixed(500);
    const float pitch = std::fabs(rig.upDotForward()), roll = std::fabs(rig.upDotRight());
    // Each case tilts one axis only. The level one starts near 0 and could not shrink by a tenth,
    // so it is only held to not growing by the checks at the end.
    if (pitch0 > 0.01f) {
      EXPECT_LT(pitch, 0.9f * pitch0);
    }
    if (roll0 > 0.01f) {
      EXPECT_LT(roll, 0.9f * roll0);
    }
    EXPECT_LE(pitch, pitch0 + 1e-3f);
    EXPECT_LE(roll, roll0 + 1e-3f);
  }
}

// --- bad inputs, floors and allocations ---------------------------------------------------

TEST(BasicRotorFaults, NotANumberInputIsForgottenInTheSameStep) {
  Engine engine;
  RotorRig rig(engine);
  engine.stepFixed(1);
  rig.aircraft->inputThrottle_output = std::numeric_limits<float>::quiet_NaN();
  rig.aircraft->inputAilerons_output = std::numeric_limits<float>::quiet_NaN();
  engine.stepFixed(1);
  // Exactly zero, since a filter mixes its old value into the next one and would carry a single
  // not-a-number through all later steps.
  EXPECT_EQ(rig.aircraft->engine_force_common_filtered, 0.0f);
  EXPECT_EQ(rig.aircraft->engine_force_roll_filtered, 0.0f);
  // neutral() replaces both bad inputs, throttle and ailerons, with finite ones; the force must
  // then build up again without a restart.
  rig.neutral(1.0f);
  engine.stepFixed(10);
  EXPECT_GT(rig.aircraft->engine_force_common_filtered, 0.0f);
  EXPECT_TRUE(std::isfinite(rig.body->velocity().y));
  EXPECT_GT(rig.body->velocity().y, 0.0f);
}

TEST(BasicRotorFaults, OverspeedSpeedsAreFlooredAndShakeStaysFinite) {
  Engine engine;
  RotorRig rig(engine, "overspeedPitchFactorAtSpeed:0_overspeedRollFactorAtSpeed:-3_");
  rig.aircraft->kineticsSurfaceMethod = GAircraft::TSurfaceMethod::bodyPointVelocity;
  engine.stepFixed(1);
  // At this speed the pitch and roll overspeed factors are already large with default settings, so
  // the floored speeds are really put to use.
  rig.body->setVelocity(Vec3(0, 0, 347.5f));
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(rig.rotor().overspeedPitchFactorAtSpeed, 0.1f);
  EXPECT_FLOAT_EQ(rig.rotor().overspeedRollFactorAtSpeed, 0.1f);
  EXPECT_TRUE(std::isfinite(rig.rotor().drive_rpm));
  const Vec3 v = rig.body->velocity();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST(BasicRotorSteady, NoAllocationPerStep) {
  Engine engine;
  RotorRig rig(engine);
  rig.neutral(0.6f);
  // Off-centre ailerons and rudder, together with the collective, bring the roll and tail forces
  // into the counted steps as well.
  rig.aircraft->inputAilerons_output = 0.7f;
  rig.aircraft->inputRudder_output = 0.8f;
  engine.stepFixed(20);  // vibrator records are made on first use
  // Created after the warm-up, so building the engine and the rig is not counted.
  testing::ScopedAllocationCounter counter;
  engine.stepFixed(100);
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace wh
