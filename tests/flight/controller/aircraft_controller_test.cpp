// The assisted controller: bypass publishing, the helicopter auto-level law's
// commands and mixes, its bounded height follower, a throttle that cannot run
// away, and the warning for a law not built yet.
#include "flight/aircraft_rig.h"

#include "flight/controller/GAircraftController.h"
#include "flight/pivots/GPivot.h"

#include <gtest/gtest.h>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using Type = GAircraftController::TAircraftControllerType;

struct LawRig : AircraftRig {
  LawRig(Engine& e, Type type, Vec3 euler = Vec3(0)) : AircraftRig(e) {
    aircraft->globalDebugNodes = false;
    using S = GAircraft::TAxisSource;
    aircraft->inputThrottleSource = aircraft->inputAileronsSource = S::user;
    aircraft->inputElevatorSource = aircraft->inputRudderSource = S::user;
    root->setEulerAngles(euler);
    law = root->addComponent<GAircraftController>();
    law->type = type;
    setUp();
  }
  GAircraftController* law = nullptr;
};

TEST(AircraftController, BypassPublishesTheChannels) {
  Engine engine;
  LawRig rig(engine, Type::bypass);
  rig.aircraft->inputThrottle_output = 0.7f;
  rig.aircraft->inputAilerons_output = 0.3f;
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot("cthrottle"), 0.7f);
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot("cailerons"), 0.3f);
}

TEST(AircraftController, HelicopterLawLevelsAndMixesOneFifth) {
  Engine engine;
  LawRig rig(engine, Type::helicopter_autolevel, Vec3(0, 0, 10));
  rig.aircraft->inputAilerons_output = 0.5f;
  rig.aircraft->inputElevator_output = 0.5f;
  engine.stepFixed(1);
  EXPECT_NEAR(rig.law->auto_ailerons, 0.6f, 1e-4f);
  EXPECT_NEAR(GPivot::getAnyPivot("cailerons"), 0.12f + 0.8f * 0.5f, 1e-4f);
  EXPECT_NEAR(rig.aircraft->inputAilerons_internal, 0.12f + 0.8f * 0.5f, 1e-4f);
  EXPECT_NEAR(rig.law->auto_elevator, 0.5f, 1e-4f);
}

TEST(AircraftController, HeightFollowerStaysWithinItsThrottleBand) {
  Engine engine;
  LawRig rig(engine, Type::helicopter_autolevel);
  struct Case {
    float heightBelowFollower, command;
  } const cases[] = {{100.0f, 0.8f}, {1.0f, 0.4f * 0.99f}, {0.0f, 0.2f}, {-100.0f, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heightBelowFollower);
    rig.law->auto_throttle_target = rig.root->position().y + c.heightBelowFollower;
    engine.stepFixed(1);
    EXPECT_NEAR(rig.law->auto_throttle, c.command, 1e-3f);
  }
}

TEST(AircraftController, HelicopterThrottleFollowsThePilotWithoutRunningAway) {
  // The pilot's throttle is the internal value (and the afterburner); the
  // output of the previous step is no part of the mix, so holding a high
  // throttle for many steps settles at once instead of growing past 1.
  Engine engine;
  LawRig rig(engine, Type::helicopter_autolevel);
  rig.aircraft->inputThrottle_internal = 0.9f;
  rig.aircraft->inputThrottle_output = 0.9f;
  for (int i = 0; i < 200; ++i) {
    engine.stepFixed(1);
    const float expected = rig.law->auto_throttle * 0.4f + 0.9f * 0.6f;
    ASSERT_NEAR(rig.aircraft->inputThrottle_output, expected, 1e-5f) << "step " << i;
    ASSERT_LE(rig.aircraft->inputThrottle_output, 1.0f);
  }
}

TEST(AircraftController, ALawNotBuiltYetWarnsAndFliesAsBypass) {
  Engine engine;
  LogCapture log;
  LawRig rig(engine, Type::airplane_goto);
  ASSERT_FALSE(log.texts(LogLevel::Warning).empty());
  EXPECT_NE(log.texts(LogLevel::Warning).front().find("airplane_goto"), std::string::npos);
  rig.aircraft->inputThrottle_output = 0.4f;
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot("cthrottle"), 0.4f);
  EXPECT_FLOAT_EQ(rig.aircraft->inputThrottle_output, 0.4f);
}

}  // namespace
}  // namespace wh
