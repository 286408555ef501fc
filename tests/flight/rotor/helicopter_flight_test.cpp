// The hangar's helicopter (content/aircraft/helicopter.json) flown headless in
// the lab's flat world at the Game world's intended 0.02 s step by a simple
// test pilot: lift-off, hover in still air and in the Game world's gusts,
// forward flight at cruise speed, a turn, and a landing on the skids.
#include "apps/lab/LabWorld.h"

#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/controller/GAircraftController.h"
#include "flight/wind/GWindBasic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace wh {
namespace {

const std::string kPrefab = std::string(WINDHOP_TEST_DATA_DIR) + "/../../../content/aircraft/helicopter.json";
constexpr double kStep = 0.02;  // s, the Game world's intended fixed step
constexpr double kPi = 3.14159265358979323846;

double clampd(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }
double wrapDegrees(double a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

/// Holds a height (m), a forward speed (m/s), a heading (deg, right > 0) and no
/// side slip, with the channels as the basic rotor reads them: throttle on the
/// collective, elevator and ailerons on the cyclic and rudder on the tail, the
/// last three centred at 0.5.
struct TestPilot {
  double targetHeight = 5, targetSpeed = 0, targetHeading = 0;
  double maxClimb = 3;  ///< m/s asked of the height loop at most
  double heightIntegral = 0, speedIntegral = 0;
  double lastPitch = 0, lastRoll = 0, lastHeading = 0;
  bool first = true;

  static double heading(const lab::LabWorld& w) {
    const Vec3 f = const_cast<lab::LabWorld&>(w).root().forward();
    return std::atan2(static_cast<double>(f.x), static_cast<double>(f.z)) * 180 / kPi;
  }

  void fly(lab::LabWorld& w) {
    GAircraft& a = w.aircraft();
    const double pitch = w.pitch(), roll = w.roll(), psi = heading(w);
    if (first) lastPitch = pitch, lastRoll = roll, lastHeading = psi, first = false;
    const double q = (pitch - lastPitch) / kStep, p = (roll - lastRoll) / kStep;
    const double r = wrapDegrees(psi - lastHeading) / kStep;
    lastPitch = pitch, lastRoll = roll, lastHeading = psi;

    Vec3 fwd = w.root().forward(), right = w.root().right();
    fwd.y = right.y = 0;
    const Vec3 v = w.body().velocity();
    const double along = static_cast<double>(dot(v, normalized(fwd)));
    const double side = static_cast<double>(dot(v, normalized(right)));

    // Height: a climb rate asked of the error, the collective on its miss.
    const double climb = clampd(0.8 * (targetHeight - w.height()), -maxClimb, maxClimb);
    const double miss = climb - w.vario();
    heightIntegral = clampd(heightIntegral + 0.02 * miss * kStep * 50, -0.3, 0.3);
    a.inputThrottle_output = static_cast<float>(clampd(0.57 + 0.08 * miss + heightIntegral, 0, 1));

    // Speed on pitch (nose down to speed up), side slip on bank.
    speedIntegral = clampd(speedIntegral + 0.05 * (targetSpeed - along) * kStep, -5, 5);
    const double pitchWanted = clampd(-0.5 * (targetSpeed - along) - speedIntegral, -7, 7);
    a.inputElevator_output = static_cast<float>(clampd(0.5 + 0.008 * (pitchWanted - pitch) - 0.004 * q, 0, 1));
    const double rollWanted = clampd(1.5 * side, -25, 25);
    a.inputAilerons_output = static_cast<float>(clampd(0.5 + 0.012 * (roll - rollWanted) + 0.006 * p, 0, 1));
    a.inputRudder_output =
        static_cast<float>(clampd(0.5 + 0.02 * wrapDegrees(targetHeading - psi) - 0.01 * r, 0, 1));
  }
};

struct Flight {
  lab::LabWorld world{kPrefab, kStep};
  TestPilot pilot;
  double minHeight = 1e9, maxHeight = -1e9;

  /// Flies `seconds`; returns false when the flight model stops being finite.
  bool fly(double seconds, bool track = false) {
    const int steps = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i) {
      pilot.fly(world);
      world.step();
      if (!world.finite()) return false;
      if (track) {
        minHeight = std::min(minHeight, world.height());
        maxHeight = std::max(maxHeight, world.height());
      }
    }
    return true;
  }
  /// From its skids to `above` m over its resting height, flown for `seconds`; the resting height.
  double takeOff(double above, double seconds) {
    const double rest = restingHeight();
    pilot.targetHeight = rest + above;
    EXPECT_TRUE(fly(seconds));
    return rest;
  }
  /// Sets it down on its skids from just above them; the root's height there.
  double restingHeight() {
    world.release(1.2, 0, 0);
    world.aircraft().inputThrottle_output = 0;
    for (int i = 0; i < 150; ++i) world.step();
    return world.height();
  }
};

/// The Game world's wind: from the north-north-east, 1 to 3.5 m/s in slow gusts.
void addGameWind(lab::LabWorld& w) {
  Node* n = w.engine().createNode("Wind");
  n->setEulerAngles(Vec3(0, 200, 0));
  auto* wind = n->addComponent<GWindBasic>();
  wind->biasSpeed = 1;
  wind->gust1Speed = 3;
  wind->gust1TimesPerSecond = 0.1f;
  wind->gust2Speed = 2;
  wind->gust2TimesPerSecond = 0.03f;
  w.engine().frame(0.0f);
}

TEST(HelicopterFlight, LiftsOffAndHoldsAHoverWithinOneMetreForThirtySeconds) {
  for (const bool gusts : {false, true}) {
    SCOPED_TRACE(gusts ? "in the Game world's gusts" : "in still air");
    Flight f;
    ASSERT_EQ(f.world.error(), "");
    if (gusts) addGameWind(f.world);
    const double rest = f.restingHeight();
    f.pilot.targetHeight = rest + 10;
    // the rotor spins up over the first seconds (its on/off factor)
    ASSERT_TRUE(f.fly(10));
    EXPECT_GT(f.world.height(), rest + 3) << "lifted off";
    ASSERT_TRUE(f.fly(10));
    ASSERT_TRUE(f.fly(30, true));
    EXPECT_LT(f.maxHeight - f.pilot.targetHeight, 1.0);
    EXPECT_LT(f.pilot.targetHeight - f.minHeight, 1.0);
    EXPECT_LT(std::fabs(f.world.pitch()), 5.0);
    EXPECT_LT(std::fabs(f.world.roll()), 5.0);
    EXPECT_FALSE(f.world.aircraft().isCrashed);
  }
}

TEST(HelicopterFlight, CruisesAtItsCruiseSpeedAndHeight) {
  constexpr double kCruise = 56;  // m/s, 109 KTAS
  Flight f;
  ASSERT_EQ(f.world.error(), "");
  f.takeOff(30, 20);
  f.pilot.targetSpeed = kCruise;
  ASSERT_TRUE(f.fly(100));
  double sum = 0;
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(f.fly(1, true));
    sum += f.world.airspeed();
  }
  EXPECT_NEAR(sum / 10, kCruise, 2.0);
  EXPECT_NEAR(f.minHeight, f.pilot.targetHeight, 3.0);
  EXPECT_NEAR(f.maxHeight, f.pilot.targetHeight, 3.0);
  EXPECT_LT(std::fabs(f.world.pitch()), 10.0) << "cruise needs a few degrees of nose-down tilt, not a dive";
}

TEST(HelicopterFlight, TurnsToANewHeadingInForwardFlight) {
  Flight f;
  ASSERT_EQ(f.world.error(), "");
  f.takeOff(30, 15);
  f.pilot.targetSpeed = 25;
  ASSERT_TRUE(f.fly(45));
  f.pilot.targetHeading = 90;
  f.minHeight = 1e9, f.maxHeight = -1e9;
  ASSERT_TRUE(f.fly(40, true));
  EXPECT_NEAR(TestPilot::heading(f.world), 90, 5);
  // the velocity follows the nose: the side slip is flown out
  const Vec3 v = f.world.body().velocity();
  EXPECT_GT(static_cast<double>(v.x), 20);
  EXPECT_LT(std::fabs(static_cast<double>(v.z)), 3);
  EXPECT_GT(f.minHeight, f.pilot.targetHeight - 5);
  EXPECT_LT(f.maxHeight, f.pilot.targetHeight + 5);
}

TEST(HelicopterFlight, LandsOnItsSkidsWithoutACrash) {
  Flight f;
  ASSERT_EQ(f.world.error(), "");
  const double rest = f.takeOff(10, 20);
  // Down at no more than 1 m/s towards a point below the ground, then the collective off.
  f.pilot.maxClimb = 1;
  f.pilot.targetHeight = rest - 2;
  double touchdownSink = 0;
  for (int i = 0; i < 30 * 50 && f.world.height() > rest + 0.05; ++i) {
    ASSERT_TRUE(f.fly(kStep));
    if (f.world.height() > rest + 0.5) touchdownSink = f.world.vario();
  }
  EXPECT_GT(touchdownSink, -1.5) << "m/s as the skids' rays reach the ground";
  for (int i = 0; i < 5 * 50; ++i) {
    f.world.aircraft().inputThrottle_output = 0;
    f.world.step();
  }
  EXPECT_FALSE(f.world.aircraft().isCrashed);
  EXPECT_NEAR(f.world.height(), rest, 0.1);
  EXPECT_LT(f.world.airspeed(), 0.2);
  EXPECT_LT(std::fabs(f.world.pitch()), 3.0);
  EXPECT_LT(std::fabs(f.world.roll()), 3.0);
}

TEST(HelicopterFlight, AutoLevelLawHoversSixtySecondsWithThrottleAndHeightBounded) {
  // The law on, the sticks on the keys (none held, so the law's share alone
  // moves them), the pilot only on the collective: a height hold through the
  // throttle's internal value, which the law mixes with its own command.
  Flight f;
  ASSERT_EQ(f.world.error(), "");
  const double rest = f.takeOff(10, 20);
  GAircraft& a = f.world.aircraft();
  using S = GAircraft::TAxisSource;
  a.inputAileronsSource = a.inputElevatorSource = a.inputRudderSource = S::keys;
  auto* law = f.world.root().addComponent<GAircraftController>();
  law->type = GAircraftController::TAircraftControllerType::helicopter_autolevel;
  f.world.engine().frame(0.0f);  // the law's start
  law->auto_throttle_target = static_cast<float>(f.world.height());
  // the pilot's share that keeps the hover with the law's 0.2 in a hover
  a.inputThrottle_internal = (a.inputThrottle_output - 0.08f) / 0.6f;
  // A bank and a pitch to level out.
  f.world.body().setAngularVelocity(f.world.root().forward() * 0.2f + f.world.root().right() * 0.15f);

  const double target = rest + 10;
  const float hold = a.inputThrottle_internal;
  double lowThrottle = 1e9, highThrottle = -1e9, lowHeight = 1e9, highHeight = -1e9;
  for (int i = 0; i < 60 * 50; ++i) {
    const double error = target - f.world.height();
    a.inputThrottle_internal = static_cast<float>(clampd(hold + 0.1 * error - 0.2 * f.world.vario(), 0, 1));
    f.world.step();
    ASSERT_TRUE(f.world.finite());
    if (i < 15 * 50) continue;  // settling from the upset
    lowThrottle = std::min(lowThrottle, static_cast<double>(a.inputThrottle_output));
    highThrottle = std::max(highThrottle, static_cast<double>(a.inputThrottle_output));
    lowHeight = std::min(lowHeight, f.world.height());
    highHeight = std::max(highHeight, f.world.height());
  }
  EXPECT_GT(lowThrottle, 0.3);
  EXPECT_LT(highThrottle, 0.9);
  EXPECT_LT(highThrottle - lowThrottle, 0.1) << "a steady hover, not a runaway";
  EXPECT_GT(lowHeight, target - 1.5);
  EXPECT_LT(highHeight, target + 1.5);
  EXPECT_LT(std::fabs(f.world.pitch()), 3.0);
  EXPECT_LT(std::fabs(f.world.roll()), 3.0);
  EXPECT_FALSE(a.isCrashed);
}

}  // namespace
}  // namespace wh
