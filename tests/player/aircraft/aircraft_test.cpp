// The game-side aircraft and its companions on small fixtures built in code:
// channel pass-through and hand-over, the air drag table, the ground brake's
// permission, the flight assist's torques, the nose-wheel correction and the
// spawn spin damping.
#include "player/player_rig.h"

#include "player/aircraft/Airbrake.h"
#include "player/aircraft/BrakeController.h"
#include "player/aircraft/FlightAssist.h"
#include "player/aircraft/FrontWheelCorrection.h"
#include "player/aircraft/SpawnStabilizer.h"

#include <gtest/gtest.h>

namespace wh::testing_player {
namespace {

using Source = GAircraftTypes::TAxisSource;

TEST(Aircraft, PassesChannelsThroughAndTakesThemForTheGame) {
  Engine engine;
  SmallAircraft p(engine);
  p.engine.frame(0.0f);
  Aircraft& a = *p.aircraft;
  GAircraft& m = *p.model;
  ASSERT_EQ(a._aircraft, &m);
  // Until the game writes a channel it keeps the flight model's own source (keyboard).
  EXPECT_EQ(m.inputElevatorSource, Source::inv_axis);
  EXPECT_EQ(m.inputThrottleSource, Source::keys);

  a.setElevator(0.2f);
  a.setAilerons(0.9f);
  a.setRudder(0.7f);
  a.setThrottle(1.4f);  // no clamping on the game side
  a.setBrakes(1.0f);
  a.setLandingGears(0.0f);
  EXPECT_FLOAT_EQ(m.inputElevator_output, 0.2f);
  EXPECT_FLOAT_EQ(a.Ailerons(), 0.9f);
  EXPECT_FLOAT_EQ(a.Rudder(), 0.7f);
  EXPECT_FLOAT_EQ(a.Throttle(), 1.4f);
  EXPECT_FLOAT_EQ(a.Brakes(), 1.0f);
  EXPECT_FLOAT_EQ(a.LandingGears(), 0.0f);
  for (Source s : {m.inputElevatorSource, m.inputAileronsSource, m.inputRudderSource, m.inputThrottleSource,
                   m.inputBrakesSource, m.inputGearsSource})
    EXPECT_EQ(s, Source::user);

  // The flight model keeps the written values (limited to 0..1, the throttle as written).
  engine.stepFixed(3);
  EXPECT_FLOAT_EQ(m.inputElevator_output, 0.2f);
  EXPECT_FLOAT_EQ(m.inputAilerons_output, 0.9f);
  EXPECT_FLOAT_EQ(m.inputGears_output, 0.0f);
  EXPECT_FLOAT_EQ(m.inputThrottle_output, 1.4f);

  a.setIsCrashed(true);
  EXPECT_TRUE(m.isCrashed);
  a.setIsGrounded(true);
  EXPECT_TRUE(a.IsGrounded());
}

TEST(Aircraft, WithoutFlightModelLogsAndReadsNeutral) {
  Engine engine;
  LogCapture log;
  Log::setEchoToStderr(false);
  Node* n = engine.createNode("Lonely");
  Aircraft* a = n->addComponent<Aircraft>();
  engine.frame(0.0f);
  Log::setEchoToStderr(true);
  EXPECT_TRUE(log.contains("No aircraft."));
  a->setElevator(0.0f);
  EXPECT_FLOAT_EQ(a->Elevator(), 0.5f);
  EXPECT_FLOAT_EQ(a->LandingGears(), 1.0f);
  EXPECT_FALSE(a->IsCrashed());
}

TEST(Airbrake, DragFollowsThrottleAndGear) {
  struct Case {
    float throttle, gears, drag;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.07f},  {1.0f, 0.0f, 0.01f}, {0.5f, 1.0f, 0.055f}, {0.5f, 0.0f, 0.025f},
      {1.7f, 0.0f, 0.01f},  // a writer that does not clamp: treated as 1
      {-0.3f, 0.0f, 0.04f}, // and as 0
      {0.0f, 0.5f, 0.04f},  // exactly half: gear counts as up
  };
  Engine engine;
  SmallAircraft p(engine);
  Airbrake* brake = p.add<Airbrake>();
  engine.frame(0.0f);
  for (const Case& c : cases) {
    p.model->inputThrottleSource = Source::user;
    p.model->inputGearsSource = Source::user;
    p.model->inputThrottle_output = c.throttle;
    p.model->inputGears_output = c.gears;
    brake->fixedUpdate();
    EXPECT_NEAR(p.body->drag, c.drag, 1e-6f) << "throttle " << c.throttle << " gears " << c.gears;
  }
}

// A body held at a height above a ground box, gravity off, the brake held.
struct BrakeRig {
  explicit BrakeRig(float height) : p(engine) {
    Node* ground = engine.createNode("ground");
    ground->setPosition(Vec3(0, -1, 0));
    ground->addComponent<BoxCollider>()->size = Vec3(200, 2, 200);
    // A gear leg below the body: its own collider must not count as ground.
    Node* leg = p.root->createChild("gear leg");
    leg->setLocalPosition(Vec3(0, -1.5f, 0));
    leg->addComponent<BoxCollider>()->size = Vec3(0.2f, 1, 0.2f);
    p.root->setPosition(Vec3(0, height, 0));
    controller = p.add<BrakeController>();
    engine.frame(0.0f);
    controller->SetBrakeInput(1.0f);
    p.body->drag = 0.3f;
  }
  Engine engine;
  SmallAircraft p;
  BrakeController* controller = nullptr;
};

TEST(BrakeController, AboveTheThresholdLeavesTheDragAlone) {
  BrakeRig r(10.0f);
  r.engine.stepFixed(5);
  EXPECT_FALSE(r.controller->IsAllowedToBrake());
  EXPECT_TRUE(r.controller->IsBraking());
  EXPECT_FLOAT_EQ(r.p.body->drag, 0.3f);
}

TEST(BrakeController, NearTheGroundBrakesFromTheNextStepAndReleases) {
  BrakeRig r(5.0f);
  r.engine.stepFixed(1);  // this step only finds the ground
  EXPECT_TRUE(r.controller->IsAllowedToBrake());
  EXPECT_FLOAT_EQ(r.p.body->drag, 0.3f);
  r.engine.stepFixed(1);
  EXPECT_FLOAT_EQ(r.p.body->drag, 1.0f);
  r.controller->SetBrakeInput(0.0f);
  EXPECT_FALSE(r.controller->IsBraking());
  r.engine.stepFixed(1);
  EXPECT_FLOAT_EQ(r.p.body->drag, 0.0f);
}

TEST(BrakeController, KeepsItsPermissionWhenNothingIsBelow) {
  BrakeRig r(5.0f);
  r.engine.stepFixed(1);
  ASSERT_TRUE(r.controller->IsAllowedToBrake());
  r.p.root->setPosition(Vec3(500, 5, 0));  // off the ground's edge: the ray hits nothing
  r.engine.stepFixed(2);
  EXPECT_TRUE(r.controller->IsAllowedToBrake());
  EXPECT_FLOAT_EQ(r.p.body->drag, 1.0f);
}

TEST(BrakeController, WithoutRigidBodyDoesNothing) {
  Engine engine;
  Node* n = engine.createNode("No body");
  BrakeController* c = n->addComponent<BrakeController>();
  engine.frame(0.0f);
  c->SetAllowedToBrake(true);
  c->SetBrakeInput(1.0f);
  engine.stepFixed(2);
  EXPECT_TRUE(c->IsAllowedToBrake());
}

TEST(FlightAssist, TorquesFromPitchAndRoll) {
  struct Case {
    float pitch, roll, turn, level;
  };
  const Case cases[] = {
      {30.0f, 45.0f, -500.0f, -750.0f},   // w = 0.5, r = -0.5
      {0.0f, -90.0f, 2000.0f, 3000.0f},   // full bank the other way
      {0.0f, 135.0f, -2000.0f, -3000.0f}, // beyond the roll limit: clamped to 90
      {60.0f, 45.0f, 0.0f, 0.0f},         // pitch at the limit: off
      {-75.0f, 45.0f, 0.0f, 0.0f},        // beyond it, nose down: off
      {0.0f, 0.0f, 0.0f, 0.0f},           // level: nothing to do
  };
  for (const Case& c : cases) {
    const Vec2 s = FlightAssist::strengths(c.pitch, c.roll);
    EXPECT_NEAR(s.x, c.turn, 1e-3f) << c.pitch << " " << c.roll;
    EXPECT_NEAR(s.y, c.level, 1e-3f) << c.pitch << " " << c.roll;
  }
  EXPECT_FLOAT_EQ(FlightAssist::centre(350.0f), -10.0f);
  EXPECT_FLOAT_EQ(FlightAssist::centre(180.0f), 180.0f);
}

// Angular velocity after one step of the assist on a body rolled right side up
// by 30°, moving at `velocity`, with the ailerons and rudder at `ailerons` and `rudder`.
Vec3 assistSpinWith(Vec3 velocity, float ailerons, float rudder, float throttle = 0.5f) {
  Engine engine;
  SmallAircraft p(engine);
  p.body->angularDrag = 0.0f;
  p.add<FlightAssist>();
  p.root->setLocalEulerAngles(Vec3(0, 0, 30));
  engine.frame(0.0f);
  p.model->inputThrottleSource = p.model->inputAileronsSource = p.model->inputRudderSource = Source::user;
  p.model->inputThrottle_output = throttle;
  p.model->inputAilerons_output = ailerons;
  p.model->inputRudder_output = rudder;
  p.body->setVelocity(velocity);
  engine.stepFixed(1);
  return p.body->angularVelocity();
}

Vec3 assistSpin(float throttle) { return assistSpinWith(Vec3(0), 0.5f, 0.5f, throttle); }

TEST(FlightAssist, YawsIntoTheBankAndRollsBackAboveMinimumThrottle) {
  const float dt = 0.02f;
  const Vec3 w = assistSpin(0.1f);  // exactly the minimum: runs
  // r = -1/3: turn -2000/3·dt and level -1000·dt rad/s², each over one step of dt.
  EXPECT_NEAR(w.y, -2000.0f / 3.0f * dt * dt, 1e-3f);
  const Vec3 forward = euler(0, 0, 30) * kVecForward;
  EXPECT_NEAR(dot(w, forward), -1000.0f * dt * dt, 1e-3f);
  const Vec3 idle = assistSpin(0.09f);
  EXPECT_NEAR(magnitude(idle), 0.0f, 1e-6f);
}

TEST(FlightAssist, TurnAssistStopsOnceTheNoseLeadsThePath) {
  const float dt = 0.02f, full = -2000.0f / 3.0f * dt * dt;
  const float s = std::sin(20 * kDeg2Rad), c = std::cos(20 * kDeg2Rad);
  // The bank turns it towards −x seen from above: a path already to the +x side of
  // the nose means the nose leads by 20°, past the 15° limit; the other side gets it all.
  EXPECT_NEAR(assistSpinWith(Vec3(40 * s, 0, 40 * c), 0.5f, 0.5f).y, 0.0f, 1e-6f);
  EXPECT_NEAR(assistSpinWith(Vec3(-40 * s, 0, 40 * c), 0.5f, 0.5f).y, full, 1e-3f);
  // Nose 7.5° ahead of the path: half of it.
  const float h = std::sin(7.5f * kDeg2Rad), k = std::cos(7.5f * kDeg2Rad);
  EXPECT_NEAR(assistSpinWith(Vec3(40 * h, 0, 40 * k), 0.5f, 0.5f).y, 0.5f * full, 1e-3f);
}

TEST(FlightAssist, LevellingLetsGoWhileThePilotRollsOrYaws) {
  const float dt = 0.02f, full = -1000.0f * dt * dt;
  const Vec3 forward = euler(0, 0, 30) * kVecForward;
  const struct {
    float ailerons, rudder, share;
  } cases[] = {{0.5f, 0.5f, 1.0f}, {0.75f, 0.5f, 0.0f}, {0.375f, 0.5f, 0.5f}, {0.5f, 0.0f, 0.0f}, {0.5f, 0.625f, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ailerons " << c.ailerons << ", rudder " << c.rudder);
    EXPECT_NEAR(dot(assistSpinWith(Vec3(0), c.ailerons, c.rudder), forward), c.share * full, 1e-3f);
  }
}

TEST(FrontWheelCorrection, HalvesAndReversesTheNoseWheelYaw) {
  struct Case {
    float yawIn, yawOut;
  };
  const Case cases[] = {{0.0f, 0.0f}, {10.0f, 355.0f}, {350.0f, 5.0f}, {300.0f, 30.0f}};
  Engine engine;
  Node* wheel = engine.createNode("noseWheel");
  auto* fix = wheel->addComponent<FrontWheelCorrection>();
  for (const Case& c : cases) {
    wheel->setLocalEulerAngles(Vec3(12, c.yawIn, 4));
    fix->fixedUpdate();
    const Vec3 e = wheel->localEulerAngles();
    EXPECT_NEAR(std::fmod(e.y + 360.0f, 360.0f), c.yawOut, 1e-3f) << "from " << c.yawIn;
    EXPECT_NEAR(deltaAngle(e.x, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(deltaAngle(e.z, 0.0f), 0.0f, 1e-3f);
  }
}

TEST(SpawnStabilizer, StopsASpinInTheFirstSecondThenRemovesItself) {
  Engine engine;
  SmallAircraft p(engine);
  p.body->angularDrag = 0.05f;
  auto* s = p.add<SpawnStabilizer>();
  engine.frame(0.0f);
  ASSERT_TRUE(s->isStabilizing());
  p.body->setAngularVelocity(Vec3(3, 8, -5));
  engine.stepFixed(1);
  EXPECT_TRUE(isFinite(p.body->angularVelocity()));
  EXPECT_EQ(magnitude(p.body->angularVelocity()), 0.0f);
  // A torque during the first second builds no spin either, and nothing turns NaN.
  for (int i = 0; i < 40; ++i) {
    p.body->addTorque(Vec3(0, 5000, 0));
    engine.stepFixed(1);
    ASSERT_TRUE(isFinite(p.body->angularVelocity()));
    ASSERT_TRUE(isFinite(p.root->rotation()));
  }
  EXPECT_EQ(magnitude(p.body->angularVelocity()), 0.0f);
  engine.stepFixed(15);  // past 1 s
  EXPECT_EQ(p.root->getComponent<SpawnStabilizer>(), nullptr);
  EXPECT_FLOAT_EQ(p.body->angularDrag, 0.05f);
  p.body->setAngularVelocity(Vec3(0, 2, 0));
  engine.stepFixed(1);
  EXPECT_GT(p.body->angularVelocity().y, 1.9f);  // spinning is possible again
}

TEST(SpawnStabilizer, SwitchedOffEarlyPutsTheDragBack) {
  Engine engine;
  SmallAircraft p(engine);
  p.body->angularDrag = 0.5f;
  auto* s = p.add<SpawnStabilizer>();
  engine.frame(0.0f);
  EXPECT_EQ(p.body->angularDrag, kInfinity);
  s->setEnabled(false);
  EXPECT_FLOAT_EQ(p.body->angularDrag, 0.5f);
}

}  // namespace
}  // namespace wh::testing_player
