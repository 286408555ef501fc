// The player trainer flown through its game-side controls: tilt steering in
// the air, the throttle slider on the runway, the brake button near the ground
// and at altitude, the flight assist levelling the wings, the spawn spin damping.
#include "common/AllocationCounter.h"
#include "player/player_rig.h"

#include "engine/ui/UiTestDriver.h"
#include "player/aircraft/BrakeController.h"
#include "player/controls/BrakesButton.h"
#include "player/aircraft/FlightAssist.h"
#include "player/aircraft/SpawnStabilizer.h"
#include "player/controls/TiltControls.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace wh::testing_player {
namespace {

const bool kTrace = std::getenv("WINDHOP_PLAYER_TRACE") != nullptr;

void trace(PlayerTrainer& t, const char* what) {
  if (kTrace)
    std::printf("%s t %5.2f y %6.1f v %5.1f roll %6.1f ail %.3f elev %.3f thr %.2f crashed %d\n", what,
                t.engine.time().fixedTime, t.height(), t.forwardSpeed(), t.roll(), t.model->inputAilerons_output,
                t.model->inputElevator_output, t.model->inputThrottle_output, t.model->isCrashed);
}

Vec3 gravityRolled(float deg) { return Vec3(std::sin(deg * kDeg2Rad), 0.0f, -std::cos(deg * kDeg2Rad)); }

TEST(PlayerFlight, TiltToTheRightRollsRightAndBackToLevel) {
  PlayerTrainer t;
  ASSERT_NE(t.root, nullptr);
  t.engine.input().setAcceleration(gravityRolled(0.0f), true);  // held flat: calibrated as neutral
  t.begin();
  t.fly(400.0f, 45.0f, 0.7f);
  t.seconds(1.0f);
  trace(t, "level");
  EXPECT_NEAR(t.roll(), 0.0f, 3.0f);

  t.engine.input().setAcceleration(gravityRolled(30.0f), true);
  float minRoll = 0.0f;
  for (int i = 0; i < 30; ++i) {
    t.seconds(0.1f);
    trace(t, "tilt");
    minRoll = std::min(minRoll, t.roll());
  }
  EXPECT_NEAR(t.model->inputAilerons_output, 0.75f, 1e-3f);
  // Right wing down; the flight assist's levelling holds the bank near 15°.
  EXPECT_LT(minRoll, -10.0f);

  t.engine.input().setAcceleration(gravityRolled(0.0f), true);
  for (int i = 0; i < 60; ++i) {
    t.seconds(0.1f);
    trace(t, "back");
  }
  EXPECT_NEAR(t.model->inputAilerons_output, 0.5f, 1e-3f);
  EXPECT_NEAR(t.roll(), 0.0f, 5.0f);
  EXPECT_FALSE(t.model->isCrashed);
}

// The trainer on the runway with the control overlay bound to it.
struct RunwayRig {
  RunwayRig() {
    overlay = loadInto(t.engine, overlayFile());
    t.begin();
    t.seconds(2.0f);  // settles on its wheels
    brakes = t.root->getComponent<BrakeController>();
  }
  /// Throttle slider dragged from the bottom to the top (or back).
  void throttle(bool full) {
    ui.drag("FlightControls/Throttle", {0.5f, full ? 0.0f : 1.0f}, {0.5f, full ? 1.0f : 0.0f});
  }
  void holdBrakes() {
    Vec2 p;
    ASSERT_TRUE(ui.pointOf("FlightControls/Brakes", {0.5f, 0.5f}, p));
    ui.moveTo(p);
    ui.press(p);
  }
  void releaseBrakes() {
    Vec2 p;
    ASSERT_TRUE(ui.pointOf("FlightControls/Brakes", {0.5f, 0.5f}, p));
    ui.release(p);
  }
  /// Frames of 1/60 s through the pointer routing (the mouse stays as it is).
  void frames(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) ui.frame();
  }
  PlayerTrainer t;
  UiTestDriver ui{t.engine};
  Node* overlay = nullptr;
  BrakeController* brakes = nullptr;
};

TEST(PlayerFlight, ThrottleSliderToFullAcceleratesDownTheRunway) {
  RunwayRig r;
  ASSERT_NE(r.overlay, nullptr);
  const float startZ = r.t.root->position().z;
  EXPECT_LT(std::fabs(r.t.forwardSpeed()), 0.1f);
  r.throttle(true);
  EXPECT_FLOAT_EQ(r.t.model->inputThrottle_output, 1.0f);
  EXPECT_EQ(r.t.model->inputThrottleSource, GAircraftTypes::TAxisSource::user);
  r.frames(5.0f);
  trace(r.t, "run 5 s");
  EXPECT_GT(r.t.forwardSpeed(), 5.0f);
  r.frames(5.0f);
  trace(r.t, "run 10 s");
  EXPECT_GT(r.t.forwardSpeed(), 15.0f);
  EXPECT_GT(r.t.root->position().z - startZ, 50.0f);
  EXPECT_LT(std::fabs(r.t.root->position().x), 10.0f);  // straight down the runway
  EXPECT_FALSE(r.t.model->isCrashed);
}

TEST(PlayerFlight, BrakeButtonNearTheGroundSlowsTheRollOut) {
  // The same roll-out twice, with and without the brake held.
  float speeds[2] = {0, 0};
  for (int braking = 0; braking < 2; ++braking) {
    RunwayRig r;
    r.throttle(true);
    r.frames(8.0f);
    r.throttle(false);
    ASSERT_FLOAT_EQ(r.t.model->inputThrottle_output, 0.0f);
    const float v0 = r.t.forwardSpeed();
    ASSERT_GT(v0, 10.0f);
    if (braking) {
      r.holdBrakes();
      EXPECT_FLOAT_EQ(r.t.model->inputBrakes_output, 1.0f);
      EXPECT_TRUE(r.brakes->IsBraking());
      EXPECT_TRUE(r.brakes->IsAllowedToBrake());
    }
    r.frames(3.0f);
    if (braking) {
      EXPECT_FLOAT_EQ(r.t.body->drag, 1.0f);
      r.releaseBrakes();
      EXPECT_FLOAT_EQ(r.t.model->inputBrakes_output, 0.0f);
      EXPECT_FALSE(r.brakes->IsBraking());
    }
    speeds[braking] = r.t.forwardSpeed() / v0;
    trace(r.t, braking ? "braked" : "rolled");
  }
  EXPECT_GT(speeds[0], 0.7f);
  EXPECT_LT(speeds[1], 0.2f);
}

TEST(PlayerFlight, BrakeButtonAtAltitudeOnlySetsTheBrakeChannel) {
  RunwayRig r;
  r.t.fly(100.0f, 40.0f, 0.7f);
  r.frames(0.5f);
  trace(r.t, "aloft");
  const float airDrag = r.t.body->drag;
  EXPECT_NEAR(airDrag, 0.04f + (0.01f - 0.04f) * 0.7f + 0.03f, 1e-4f);  // Airbrake, gear down
  r.holdBrakes();
  r.frames(1.0f);
  EXPECT_FLOAT_EQ(r.t.model->inputBrakes_output, 1.0f);
  EXPECT_TRUE(r.brakes->IsBraking());
  EXPECT_FALSE(r.brakes->IsAllowedToBrake());
  EXPECT_NEAR(r.t.body->drag, airDrag, 1e-4f);
  r.releaseBrakes();
}

// Roll (deg) after flying `seconds` hands-off from a 30° bank, with or without the assist.
float rollAfter(bool assist, float seconds) {
  PlayerTrainer t;
  if (!assist) Component::destroy(t.root->getComponent<FlightAssist>());
  t.begin();
  t.fly(400.0f, 45.0f, 0.6f, 30.0f);
  t.seconds(seconds);
  trace(t, assist ? "assisted" : "unassisted");
  return t.roll();
}

TEST(PlayerFlight, FlightAssistLevelsTheWingsWithNoInput) {
  const float assisted = rollAfter(true, 5.0f);
  EXPECT_LT(std::fabs(assisted), 3.0f);
  const float unassisted = rollAfter(false, 5.0f);
  EXPECT_GT(std::fabs(unassisted), 10.0f);
}

// Largest spin rate (rad/s) during the first `seconds` after spawning in the air with a spin.
float spinAfterSpawn(bool stabilizer, float seconds) {
  PlayerTrainer t;
  if (stabilizer) t.root->addComponent<SpawnStabilizer>();
  t.begin();
  t.fly(400.0f, 45.0f, 0.6f);
  t.body->setAngularVelocity(Vec3(0.5f, 2.0f, 1.5f));
  float largest = 0.0f;
  const int steps = static_cast<int>(seconds / t.engine.time().fixedDeltaTime);
  for (int i = 0; i < steps; ++i) {
    t.engine.stepFixed(1);
    EXPECT_TRUE(isFinite(t.body->angularVelocity()));
    EXPECT_TRUE(isFinite(t.root->rotation()));
    largest = std::max(largest, magnitude(t.body->angularVelocity()));
  }
  if (stabilizer) {
    t.seconds(0.5f);
    EXPECT_EQ(t.root->getComponent<SpawnStabilizer>(), nullptr);
    EXPECT_FLOAT_EQ(t.body->angularDrag, 0.05f);
  }
  return largest;
}

TEST(PlayerFlight, SpawnStabilizerDampsASpinInItsFirstSecond) {
  EXPECT_LT(spinAfterSpawn(true, 0.9f), 1e-3f);
  EXPECT_GT(spinAfterSpawn(false, 0.9f), 1.0f);
}

TEST(PlayerFlight, FixedStepOfThePlayerComponentsAllocatesNothing) {
  PlayerTrainer t;
  t.engine.input().setAcceleration(gravityRolled(0.0f), true);
  t.begin();
  t.engine.input().setAcceleration(gravityRolled(20.0f), true);  // tilt steering at work
  t.model->inputThrottle_output = 0.6f;
  t.seconds(3.0f);  // on the runway: the ground brake's probe hits the ground
  {
    testing::ScopedAllocationCounter counter;
    t.seconds(1.0f);
    EXPECT_EQ(counter.count(), 0u) << "on the ground";
  }
  t.fly(300.0f, 40.0f, 0.6f, 20.0f);  // in the air, assist and tilt working
  t.seconds(1.0f);
  {
    testing::ScopedAllocationCounter counter;
    t.seconds(1.0f);
    EXPECT_EQ(counter.count(), 0u) << "flying";
  }
}

}  // namespace
}  // namespace wh::testing_player
