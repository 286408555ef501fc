// The assisted controller: bypass publishing, the helicopter auto-level law's
// commands and mixes, its bounded height follower, a throttle that cannot run
// away, the aeroplane, goto and pointer laws, the angles where the plain
// formulas are undefined, the status line and no allocation per step.
#include "flight/aircraft_rig.h"

#include "common/AllocationCounter.h"
#include "engine/core/Input.h"
#include "engine/ui/CanvasSystem.h"
#include "flight/controller/GAircraftController.h"
#include "flight/pivots/GPivot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using Type = GAircraftController::TAircraftControllerType;

// Uses the enum's value as an index into the name table, so it relies on the table listing the
// types in numeric order from 0. A value past the end, such as the 42 used below, must not be
// passed in.
std::string nameOf(Type t) { return EnumNames<Type>::names().at(static_cast<std::size_t>(t)).second; }

// An aircraft with one control law, ready to step once constructed. Tests then write the channels
// and call stepFixed().
struct LawRig : AircraftRig {
  LawRig(Engine& e, Type type, Vec3 euler = Vec3(0)) : AircraftRig(e) {
    aircraft->globalDebugNodes = false;
    using S = GAircraft::TAxisSource;
    // All four axes get the same source, because the tests write the channel values by hand and
    // compare them after the step.
    aircraft->inputThrottleSource = aircraft->inputAileronsSource = S::user;
    aircraft->inputElevatorSource = aircraft->inputRudderSource = S::user;
    root->setEulerAngles(euler);
    // Added and given its type before setUp(), so the controller's start runs in the same first
    // frame as the aircraft's and already sees the chosen law and attitude.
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

// With 10° of bank the law commands 0.5 + 0.01 × 10 = 0.6. One fifth of that plus four fifths of
// the pilot's neutral 0.5 gives 0.12 + 0.4 = 0.52, expected both as the named value and in the
// internal channel. Zero pitch leaves the elevator command at 0.5.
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

// The expected command is 0.4 per metre of the gap, with one percent of the gap already closed in
// the step, held between 0.2 and 0.8. A gap of 1 m gives 0.396, 100 m is cut to 0.8, and a
// follower level with or below the aircraft gives the floor of 0.2.
TEST(AircraftController, HeightFollowerStaysWithinItsThrottleBand) {
  Engine engine;
  LawRig rig(engine, Type::helicopter_autolevel);
  struct Case {
    float heightBelowFollower, command;
  } const cases[] = {{100.0f, 0.8f}, {1.0f, 0.4f * 0.99f}, {0.0f, 0.2f}, {-100.0f, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heightBelowFollower);
    // Set afresh from the present height for each case, since all cases share one rig and the
    // follower left by the previous case would otherwise decide the result.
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
    // Uses the command left by this same step. At the follower's upper limit of 0.8 the mix is
    // 0.32 + 0.54 = 0.86, so a correct mix stays below 1 however long the throttle is held.
    const float expected = rig.law->auto_throttle * 0.4f + 0.9f * 0.6f;
    ASSERT_NEAR(rig.aircraft->inputThrottle_output, expected, 1e-5f) << "step " << i;
    ASSERT_LE(rig.aircraft->inputThrottle_output, 1.0f);
  }
}

TEST(AircraftController, ATypeOutsideTheTableFliesAsBypass) {
  Engine engine;
  // The cast makes a value with no entry in the type table. Throttle and rudder get different
  // values so that swapped channels would show.
  LawRig rig(engine, static_cast<Type>(42));
  rig.aircraft->inputThrottle_output = 0.4f;
  rig.aircraft->inputRudder_output = 0.6f;
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot("cthrottle"), 0.4f);
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot("crudder"), 0.6f);
  EXPECT_FLOAT_EQ(rig.aircraft->inputThrottle_output, 0.4f);
}

// The angle is measured against horizontal speed in whatever direction: 20 down with 20√3 forward
// gives 30°, while 10 up with 10 sideways gives -45°. Vertical flight has no horizontal part yet
// must give ±90°, and at zero velocity the second argument, here 7, is returned.
TEST(AircraftController, FlightPathAngleIsDefinedForEveryVelocity) {
  struct Case {
    const char* name;
    Vec3 velocity;
    float expected;  // deg, descending > 0
  } const cases[] = {
      {"level", {0, 0, 40}, 0},
      {"descending 30 degrees", {0, -20, 20 * std::sqrt(3.0f)}, 30},
      {"climbing 45 degrees", {10, 10, 0}, -45},
      {"straight down", {0, -5, 0}, 90},
      {"straight up", {0, 5, 0}, -90},
      {"at rest keeps the Euler pitch", {0, 0, 0}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(GAircraftController::flightPathAngle(c.velocity, 7), c.expected, 1e-3f);
  }
}

// Elevation is taken over the horizontal distance and bearing is positive to the right. For (-100,
// 141.4, -100) that distance is also 141.4, hence 45° up and -135°. Where the target offset or the
// nose has no horizontal part, the bearing is expected to be 0.
TEST(AircraftController, TargetElevationAndBearingAreDefinedForEveryTarget) {
  struct Case {
    const char* name;
    Vec3 d, forward;
    float elevation, bearing;  // deg
  } const cases[] = {
      {"straight ahead and level", {0, 0, 100}, {0, 0, 1}, 0, 0},
      {"to the right", {100, 0, 0}, {0, 0, 1}, 0, 90},
      {"behind on the left, above", {-100, 100 * std::sqrt(2.0f), -100}, {0, 0, 1}, 45, -135},
      {"straight above", {0, 50, 0}, {0, 0, 1}, 90, 0},
      {"straight below", {0, -50, 0}, {0, 0, 1}, -90, 0},
      {"nose vertical", {0, 0, 100}, {0, 1, 0}, 0, 0},
      {"on the aircraft", {0, 0, 0}, {0, 0, 1}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto a = GAircraftController::targetAngles(c.d, c.forward);
    EXPECT_NEAR(a.elevation, c.elevation, 1e-3f);
    EXPECT_NEAR(a.bearing, c.bearing, 1e-3f);
  }
}

TEST(AircraftController, AeroplaneAutolevelFiltersItsCommandsAndOnlyPublishes) {
  // Bank 10° (left wing down) and a 2° descent: ailerons 0.6 and elevator
  // 0.85 as commands, one percent of them in the filtered values after a step.
  Engine engine;
  LawRig rig(engine, Type::airplane_autolevel, Vec3(0, 0, 10));
  // Speed 40 along a path 2° below the horizon while the nose itself stays at zero pitch, so the
  // descent comes from the velocity and not from the attitude.
  rig.body->setVelocity(Vec3(0, -40 * std::sin(2 * kDeg2Rad), 40 * std::cos(2 * kDeg2Rad)));
  rig.aircraft->inputAilerons_output = 0.5f;
  rig.aircraft->inputElevator_output = 0.5f;
  rig.aircraft->inputThrottle_output = 0.5f;
  engine.stepFixed(1);
  EXPECT_NEAR(rig.law->auto_ailerons, 0.6f, 1e-3f);
  EXPECT_NEAR(rig.law->auto_elevator, 0.85f, 2e-3f);
  EXPECT_NEAR(rig.law->auto_ailerons_filtered, 0.006f, 1e-4f);
  // The filter starts at 0, so one step leaves 0.01 × 0.6 = 0.006. The published value is a fifth
  // of that plus 0.8 × 0.5 from the pilot, about 0.401. Elevator and throttle mix the same way
  // with shares of 0.7 and 0.4.
  EXPECT_NEAR(GPivot::getAnyPivot("cailerons"), 0.006f * 0.2f + 0.4f, 1e-4f);
  EXPECT_NEAR(GPivot::getAnyPivot("celevator"), rig.law->auto_elevator_filtered * 0.7f + 0.15f, 1e-5f);
  EXPECT_NEAR(GPivot::getAnyPivot("cthrottle"), rig.law->auto_throttle_filtered * 0.4f + 0.3f, 1e-5f);
  // The outputs keep the pilot's 0.5, because this law hands its mix on through the named values
  // alone.
  EXPECT_FLOAT_EQ(rig.aircraft->inputAilerons_output, 0.5f);
  EXPECT_FLOAT_EQ(rig.aircraft->inputThrottle_output, 0.5f);
}

// The cases differ in what a law may touch: the named values, the throttle output, the stick
// outputs, and the gear and flap toggles. The two airplane_goto rows show that speed alone
// switches the toggles, off at 120 and on at 90.
TEST(AircraftController, GotoLawsSteerTowardsTheTargetAndGateTheToggles) {
  struct Case {
    Type type;
    float speed;
    bool publishes, fullThrottle, copiesIntoOutputs, togglesEnabled;
  } const cases[] = {
      {Type::airplane_goto, 120, true, true, false, false},
      {Type::airplane_goto, 90, true, true, false, true},
      {Type::airplaned_goto, 50, false, false, false, true},
      {Type::airplanep_goto, 150, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.type) + " at " + std::to_string(c.speed));
    Engine engine;
    Node* gate = engine.createNode("Gate");
    gate->setPosition(Vec3(50, 0, 300));  // ahead, a little to the right, level
    LawRig rig(engine, c.type);
    rig.law->target = gate;
    rig.aircraft->inputThrottle_output = 0.3f;
    // A marker no law would publish as full throttle, so a law that leaves the named value alone
    // fails the comparison with 1 below.
    GPivot::setAnyPivot("cthrottle", -1);
    rig.aircraft->speed = c.speed;  // the step's own filter moves it by at most 5 %
    engine.stepFixed(1);
    // Bank command 1.5 × the bearing: right aileron, 0.01 per degree.
    const float bearing = std::atan2(50.0f, 300.0f) * kRad2Deg;
    // The gate lies about 9.46° to the right, so the bank command is about 14.2° and the aileron
    // command about 0.642.
    EXPECT_NEAR(rig.law->auto_ailerons, 0.5f + 0.01f * 1.5f * bearing, 1e-3f);
    EXPECT_EQ(GPivot::getAnyPivot("cthrottle") == 1.0f, c.publishes);
    EXPECT_EQ(rig.aircraft->inputThrottle_output == 1.0f, c.fullThrottle);
    // The pilot's share is the neutral 0.5 that the aileron output still holds, as the test does
    // not write that channel.
    const float mix = rig.law->auto_ailerons_filtered * 0.2f + 0.5f * 0.8f;
    EXPECT_NEAR(rig.aircraft->inputAilerons_output, c.copiesIntoOutputs ? mix : 0.5f, 1e-5f);
    EXPECT_EQ(rig.aircraft->inputGears_internal_enabled, c.togglesEnabled);
    EXPECT_EQ(rig.aircraft->inputFlaps_internal_enabled, c.togglesEnabled);
  }
}

TEST(AircraftController, TheTargetIsLookedUpByNameOnceAtStart) {
  struct Case {
    const char* name;
    bool nodeExists, presetTarget, found;
  } const cases[] = {
      {"a node of that name", true, false, true},
      {"no such node: none", false, false, false},
      {"no such node: the scene's target stays", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Node* preset = engine.createNode("Preset");
    Node* gate = c.nodeExists ? engine.createNode("Gate 3") : nullptr;
    // The plain rig is used here because LawRig runs the set-up in its constructor, and the name
    // and preset target must be in place before the start does its lookup.
    AircraftRig rig(engine);
    auto* law = rig.root->addComponent<GAircraftController>();
    law->targetNodeName = "Gate 3";
    if (c.presetTarget) law->target = preset;
    rig.setUp();
    EXPECT_EQ(law->target != nullptr, c.found);
    if (c.nodeExists) {
      EXPECT_EQ(law->target, gate);
    }
    // One created later is not looked for.
    if (!c.nodeExists && !c.presetTarget) {
      engine.createNode("Gate 3");
      engine.stepFixed(1);
      EXPECT_EQ(law->target, nullptr);
    }
  }
}

// The aircraft is banked 10°, yet the line shows zero angles and the aileron command stays 0:
// without a target neither is filled in for the step.
TEST(AircraftController, GotoWithoutATargetOnlyWritesTheStatusLine) {
  Engine engine;
  LawRig rig(engine, Type::airplane_goto, Vec3(0, 0, 10));
  rig.aircraft->inputThrottle_output = 0.3f;
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(rig.aircraft->inputThrottle_output, 0.3f);
  EXPECT_FLOAT_EQ(rig.law->auto_ailerons, 0.0f);
  EXPECT_NE(std::string(rig.law->statusText()).find("(0, 0) (0, 0, 0) -- 0, 0; 0 == 0"), std::string::npos)
      << rig.law->statusText();
}

TEST(AircraftController, StatusLineShowsTheStepsAnglesAndCommands) {
  Engine engine;
  LawRig rig(engine, Type::helicopter_autolevel, Vec3(0, 30, 10));
  engine.stepFixed(1);
  const std::string line = rig.law->statusText();
  // rfind with position 0 can match at the very start only, which makes this a prefix test.
  EXPECT_EQ(line.rfind("AUTOPILOT / AUTOLEVEL / this module is still in alpha state, use with caution!: ", 0), 0u) << line;
  EXPECT_NE(line.find("(0, 0) (0, 30, 10) -- 0.6, 0.5; 3 == 30"), std::string::npos) << line;
}

// One step moves the internal rudder from 1.0 to 0.75, half of its distance to neutral. The
// aileron command comes to about 0.667.
TEST(AircraftController, LevellingLawsBankTheAileronsBackThroughTheInternalValues) {
  // Bank 10° left wing down: ailerons 0.5 + 10/15 × 0.25 from the bank law,
  // elevator 0.75 at zero pitch; the rudder halves its way to 0.5.
  Engine engine;
  LawRig rig(engine, Type::airplane_fast_autolevel, Vec3(0, 0, 10));
  rig.aircraft->inputRudder_internal = 1.0f;
  engine.stepFixed(1);
  EXPECT_NEAR(rig.law->auto_ailerons, 0.5f + 10.0f / 15.0f * 0.25f, 1e-4f);
  EXPECT_NEAR(rig.law->auto_elevator, 0.75f, 1e-4f);
  EXPECT_NEAR(rig.aircraft->inputRudder_internal, 0.75f, 1e-5f);
  // A pitch of 60° nose down cuts at 45°: the elevator command stays a channel value.
  rig.root->setEulerAngles(Vec3(60, 0, 0));
  engine.stepFixed(1);
  // A straight line from 0.75 at 0° to 1 at 45° would reach about 1.08 at 60°, outside the
  // channel's range of 0 to 1.
  EXPECT_FLOAT_EQ(rig.law->auto_elevator, 1.0f);
}

// Each output moves half way to the pointer's value in a step. A centred pointer stands for 0.5,
// so 1 becomes 0.75 and 0 becomes 0.25; the top right corner stands for 1 on both axes, giving 1
// and 0.5.
TEST(AircraftController, PointerLawsReadTheScreenAndACentredPointerWithoutOne) {
  struct Case {
    const char* name;
    int width, height;
    Vec2 pointer;
    float elevator, ailerons;  // outputs after one step from 1 and 0
  } const cases[] = {
      {"centred", 1280, 720, {640, 360}, 0.75f, 0.25f},
      {"right edge, top", 1280, 720, {1280, 720}, 1.0f, 0.5f},
      {"no screen (headless, no user interface)", 0, 0, {900, 100}, 0.75f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    // Skipped for the case of zero size, so no canvas system is asked for. The off-centre pointer
    // in that case must then have no effect.
    if (c.width > 0) engine.system<CanvasSystem>().setScreenSize(c.width, c.height);
    LawRig rig(engine, Type::basic_touch_control);
    engine.input().setMouse(c.pointer);
    engine.input().setMouseButton(0, true);
    rig.aircraft->inputElevator_output = 1.0f;
    rig.aircraft->inputAilerons_output = 0.0f;
    engine.stepFixed(1);
    EXPECT_NEAR(rig.aircraft->inputElevator_output, c.elevator, 1e-4f);
    EXPECT_NEAR(rig.aircraft->inputAilerons_output, c.ailerons, 1e-4f);
    EXPECT_FLOAT_EQ(rig.aircraft->inputThrottle_output, 1.0f);
    // Dividing by a missing screen's zero size would show up here as a value that is not finite.
    EXPECT_TRUE(std::isfinite(rig.law->auto_elevator));
  }
}

TEST(AircraftController, NoLawAllocatesInItsStep) {
  // Runs up to airplanep_goto by number, so a type added after that one is not covered until this
  // bound is moved.
  for (int t = 0; t <= static_cast<int>(Type::airplanep_goto); ++t) {
    const Type type = static_cast<Type>(t);
    SCOPED_TRACE(nameOf(type));
    Engine engine;
    Node* gate = engine.createNode("Gate");
    gate->setPosition(Vec3(100, 50, 300));
    // Tilted, turned and moving, with an off-axis target, so the laws have real angles to work on
    // instead of zeros.
    LawRig rig(engine, type, Vec3(5, 20, 10));
    rig.law->target = gate;
    rig.body->setVelocity(Vec3(0, -1, 40));
    engine.stepFixed(2);  // the named values exist
    testing::ScopedAllocationCounter counter;
    // Calls the controller directly rather than stepping the engine, so allocations by physics or
    // other components do not enter the count.
    for (int i = 0; i < 10; ++i) rig.law->fixedUpdate();
    EXPECT_EQ(counter.count(), 0u);
  }
}

}  // namespace
}  // namespace wh
