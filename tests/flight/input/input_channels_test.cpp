// The control channels: sources, filters, trims, sensitivity, throttle keys
// and modifiers, the nitro boost and the crash rule.
#include "flight/input/GAircraftInput.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "common/AllocationCounter.h"
#include "flight/tiny_aircraft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace wh {
namespace {

using Source = GAircraftInput::TAxisSource;
using Channel = GAircraftInput::TSensivityChannel;

constexpr float kStep = 0.02f;  // s, fixed step length
constexpr float kExp = 1.25f;   // default exponent of the _exp sources

// The exponent curve written out: u = (v - 0.5) * 2 bent symmetrically.
float curve(float v) {
  const float u = (v - 0.5f) * 2.0f;
  return u >= 0 ? std::pow(u, kExp) * 0.5f + 0.5f : 0.5f - std::pow(-u, kExp) * 0.5f;
}

class Channels : public ::testing::Test {
 protected:
  /// One control-input stage with the keys and axes as set.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ch.ProcessInputChannels(input, crashed, speed, kStep);
      input.beginFrame();
    }
  }
  void press(const char* key) { input.setKey(key, true); }
  void release(const char* key) { input.setKey(key, false); }
  /// Holds the key for one step, then releases it for one step.
  void tap(const char* key) {
    press(key);
    step();
    release(key);
    step();
  }

  GAircraftInput ch;
  Input input;
  bool crashed = false;
  float speed = 0.0f;  // world units/s: no attenuation
};

TEST_F(Channels, StartValuesShowGearDownAndTrailsOnFromTheFirstStep) {
  EXPECT_EQ(ch.inputElevator_output, 0.5f);
  EXPECT_EQ(ch.inputGears_output, 1.0f);
  step();
  EXPECT_EQ(ch.inputElevator_output, 0.5f);
  EXPECT_EQ(ch.inputAilerons_output, 0.5f);
  EXPECT_EQ(ch.inputRudder_output, 0.5f);
  EXPECT_EQ(ch.inputGears_output, 1.0f);
  EXPECT_GT(ch.inputTrails_output, 0.0f);  // enabled at start: the trail rises towards 1
  EXPECT_EQ(ch.inputFlaps_output, 0.0f);
  EXPECT_EQ(ch.inputThrottle_output, 0.0f);
}

// Elevator with its increment key held for one step (internal 0.5 → 0.525)
// and the axis at 0.6 (0.8 on the 0..1 scale); global filter 1, no trim, no speed.
TEST_F(Channels, StickOutputFollowsEverySourceKind) {
  const float i = 0.525f;
  const struct {
    Source source;
    float expected;
  } cases[] = {
      {Source::none, 0.5f},
      {Source::keys, i},
      {Source::keys_exp, curve(i)},
      {Source::axis, 0.8f},
      {Source::inv_axis, 0.2f},
      {Source::axis_exp, curve(0.8f)},
      {Source::inv_axis_exp, curve(0.2f)},
      {Source::mix, i + 0.8f - 0.5f},
      {Source::inv_mix, i + 0.2f - 0.5f},
      {Source::mix_exp, i + curve(0.8f) - 0.5f},
      {Source::inv_mix_exp, i + curve(0.2f) - 0.5f},
      {static_cast<Source>(42), 0.5f},  // unknown kinds act as none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.source));
    ch = GAircraftInput{};
    ch.inputElevatorSource = c.source;
    input.setAxis("Vertical", 0.6f);
    press("s");
    step();
    EXPECT_NEAR(ch.inputElevator_output, c.expected, 1e-6f);
    const bool keyed = c.source == Source::keys || c.source == Source::keys_exp || c.source == Source::mix ||
                       c.source == Source::inv_mix || c.source == Source::mix_exp ||
                       c.source == Source::inv_mix_exp;
    EXPECT_FLOAT_EQ(ch.inputElevator_internal, keyed ? i : 0.5f);
    release("s");
  }
}

TEST_F(Channels, ElevatorOnItsDefaultInvertedAxis) {
  for (auto [axis, expected] : {std::pair{1.0f, 0.0f}, {-1.0f, 1.0f}, {0.0f, 0.5f}}) {
    input.setAxis("Vertical", axis);
    step();
    EXPECT_FLOAT_EQ(ch.inputElevator_output, expected) << axis;
  }
}

TEST_F(Channels, RudderKeysMoveFivePercentOfTheWayPerStepAndReturnToCentre) {
  press("e");
  float expected = 0.5f;
  for (int i = 0; i < 10; ++i) {
    step();
    expected += (1.0f - expected) * 0.05f;
    EXPECT_NEAR(ch.inputRudder_output, expected, 1e-6f);
  }
  release("e");
  step(400);
  EXPECT_NEAR(ch.inputRudder_output, 0.5f, 1e-6f);
  press("e");
  press("q");  // both keys: centre
  step(400);
  EXPECT_NEAR(ch.inputRudder_output, 0.5f, 1e-6f);
  release("e");
  step(400);
  EXPECT_NEAR(ch.inputRudder_output, 0.0f, 1e-6f);
}

TEST_F(Channels, OutputSmoothingUsesTheGlobalFilter) {
  ch.inputAileronsGlobalSmoothFilter = 0.5f;
  input.setAxis("Horizontal", 1.0f);
  step();
  EXPECT_FLOAT_EQ(ch.inputAilerons_output, 0.75f);
  step();
  EXPECT_FLOAT_EQ(ch.inputAilerons_output, 0.875f);
}

TEST_F(Channels, TrimStepsOncePerPressAndStopsAtItsLimits) {
  press("left shift");
  tap("s");
  EXPECT_FLOAT_EQ(ch.inputElevatorTrim, 0.05f);
  press("s");
  step(5);  // holding is one press
  release("s");
  step();
  EXPECT_FLOAT_EQ(ch.inputElevatorTrim, 0.10f);
  for (int i = 0; i < 12; ++i) tap("s");
  EXPECT_FLOAT_EQ(ch.inputElevatorTrim, 0.5f);  // ten presses in all reach the limit, exactly
  for (int i = 0; i < 25; ++i) tap("w");
  EXPECT_FLOAT_EQ(ch.inputElevatorTrim, -0.5f);
  release("left shift");
  tap("w");
  EXPECT_FLOAT_EQ(ch.inputElevatorTrim, -0.5f);

  // Each stick trims on its own keys; the trim shifts the stick's centre.
  press("left shift");
  tap("d");
  tap("q");
  EXPECT_FLOAT_EQ(ch.inputAileronsTrim, 0.05f);
  EXPECT_FLOAT_EQ(ch.inputRudderTrim, -0.05f);
  release("left shift");
  input.setAxis("Horizontal", 0.0f);
  step();
  EXPECT_FLOAT_EQ(ch.inputAilerons_output, 0.55f);
  EXPECT_FLOAT_EQ(ch.inputElevator_output, 0.0f);  // centred axis, trim -0.5
}

TEST_F(Channels, SensitivityKeysStepWithinTheirRangeAndScaleTheDeflection) {
  tap("[+]");
  EXPECT_FLOAT_EQ(ch.inputSensivity, 1.0f);
  for (int i = 0; i < 19; ++i) tap("[-]");
  EXPECT_FLOAT_EQ(ch.inputSensivity, 0.05f);  // nineteen presses reach the minimum exactly
  tap("[-]");
  EXPECT_FLOAT_EQ(ch.inputSensivity, 0.05f);
  for (int i = 0; i < 9; ++i) tap("[+]");
  EXPECT_NEAR(ch.inputSensivity, 0.5f, 1e-5f);
  input.setAxis("Horizontal", 1.0f);
  step();
  EXPECT_NEAR(ch.inputAilerons_output, 0.75f, 1e-5f);
}

TEST_F(Channels, SticksLoseAuthorityWithSpeedDownToAQuarter) {
  EXPECT_FLOAT_EQ(ch.ProcessInputSensivity(1.0f, Channel::elevator, 0.0f), 1.0f);
  EXPECT_NEAR(ch.ProcessInputSensivity(1.0f, Channel::elevator, 100.0f) - 0.5f, 0.5f * std::exp(-0.02f), 1e-5f);
  EXPECT_FLOAT_EQ(ch.ProcessInputSensivity(1.0f, Channel::ailerons, 1000.0f), 0.5f + 0.5f * 0.25f);
  EXPECT_FLOAT_EQ(ch.ProcessInputSensivity(0.0f, Channel::rudder, 1000.0f), 0.5f - 0.5f * 0.25f);
  // A channel's own coefficient multiplies the base; other channel values use the base alone.
  ch.inputRudderSensivityCoefficientSpeed = 1.000002f;
  const float rudder = ch.ProcessInputSensivity(1.0f, Channel::rudder, 300.0f);
  const float plain = ch.ProcessInputSensivity(1.0f, Channel::none, 300.0f);
  EXPECT_NEAR(plain - 0.5f, 0.5f * std::exp(-0.18f), 1e-4f);
  EXPECT_LT(rudder, plain);

  speed = 1000.0f;
  input.setAxis("Vertical", -1.0f);
  step();
  EXPECT_FLOAT_EQ(ch.inputElevator_output, 0.625f);
}

TEST_F(Channels, ExponentCurveKeepsCentreAndEndsAndIsSymmetric) {
  for (float p : {0.5f, 1.0f, 1.25f, 3.0f}) {
    EXPECT_FLOAT_EQ(GAircraftInput::ProcessInputAxisPow(0.5f, p), 0.5f);
    EXPECT_FLOAT_EQ(GAircraftInput::ProcessInputAxisPow(1.0f, p), 1.0f);
    EXPECT_FLOAT_EQ(GAircraftInput::ProcessInputAxisPow(0.0f, p), 0.0f);
    EXPECT_FLOAT_EQ(GAircraftInput::ProcessInputAxisPow(0.8f, p) - 0.5f,
                    0.5f - GAircraftInput::ProcessInputAxisPow(0.2f, p));
  }
  EXPECT_FLOAT_EQ(GAircraftInput::ProcessInputAxisPow(0.75f, 2.0f), 0.625f);
  EXPECT_EQ(GAircraftInput::ProcessInputAxisClamp(1.5f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(GAircraftInput::ProcessInputAxisClamp(-0.5f, -0.25f, 1.0f), -0.25f);
}

// Flaps (off at start) with the toggle key held for one step (internal 0 → 0.05)
// and the axis at 0.6; global filter 1.
TEST_F(Channels, SwitchOutputFollowsEverySourceKind) {
  const float i = 0.05f;
  const struct {
    Source source;
    float expected;
  } cases[] = {
      {Source::none, 0.0f},
      {Source::keys, i},
      {Source::keys_exp, curve(i)},
      {Source::axis, 0.8f},
      {Source::inv_axis, 0.2f},
      {Source::axis_exp, curve(0.8f)},
      {Source::inv_axis_exp, curve(0.2f)},
      {Source::mix, i + 0.3f},
      {Source::inv_mix, 0.0f},  // 0.05 - 0.3, limited
      {Source::mix_exp, curve(i) + curve(0.8f) - 0.5f},
      {Source::inv_mix_exp, 0.0f},
      {static_cast<Source>(-3), 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.source));
    ch = GAircraftInput{};
    ch.inputFlapsSource = c.source;
    input.setAxis("Write here the Flaps Axisname", 0.6f);
    press("f");
    step();
    EXPECT_NEAR(ch.inputFlaps_output, c.expected, 1e-6f);
    release("f");
  }
  // Without a source the gear goes (or stays) down.
  ch = GAircraftInput{};
  ch.inputGearsSource = Source::none;
  ch.inputGears_output = 0.0f;
  step();
  EXPECT_EQ(ch.inputGears_output, 1.0f);
}

TEST_F(Channels, AShortPressFlipsAToggleAndAHeldKeySwingsIt) {
  tap("g");
  EXPECT_FALSE(ch.inputGears_internal_enabled);
  step(1000);
  EXPECT_LT(ch.inputGears_output, 0.001f);  // retracted at 1 % per step
  tap("g");
  EXPECT_TRUE(ch.inputGears_internal_enabled);

  // Flaps held: flips on at < 0.1, rides up, flips off above 0.9, and so on.
  press("f");
  int flips = 0;
  bool last = ch.inputFlaps_internal_enabled;
  for (int i = 0; i < 400; ++i) {
    step();
    if (ch.inputFlaps_internal_enabled != last) ++flips;
    last = ch.inputFlaps_internal_enabled;
    EXPECT_GE(ch.inputFlaps_output, 0.0f);
    EXPECT_LE(ch.inputFlaps_output, 1.0f);
  }
  EXPECT_GE(flips, 3);
}

TEST_F(Channels, BrakesFollowTheirKeyWhileHeld) {
  press("b");
  step(200);
  EXPECT_GT(ch.inputBrakes_output, 0.99f);
  release("b");
  step(200);
  EXPECT_LT(ch.inputBrakes_output, 0.01f);
}

TEST_F(Channels, ThrottleKeysStepAndPercentageKeysSetTheKeyValue) {
  ch.inputThrottleKeySmoothFilter = 1.0f;  // output = internal, to read the key value directly
  press("r");
  step(10);
  release("r");
  EXPECT_NEAR(ch.inputThrottle_internal2, 0.10f, 1e-5f);
  EXPECT_NEAR(ch.inputThrottle_output, 0.10f, 1e-5f);
  press("t");
  step(50);
  release("t");
  EXPECT_EQ(ch.inputThrottle_internal2, 0.0f);  // not below 0

  const struct {
    std::vector<const char*> keys;
    float expected;
  } cases[] = {
      {{"5"}, 0.5f}, {{"0"}, 1.0f}, {{"delete"}, 0.0f}, {{"1"}, 0.1f}, {{"9"}, 0.9f},
      {{"3", "7"}, 0.7f},       // the higher percentage is tested later and wins
      {{"0", "delete"}, 1.0f},  // 100 % is tested last
  };
  for (const auto& c : cases) {
    for (const char* k : c.keys) press(k);
    step();
    for (const char* k : c.keys) release(k);
    EXPECT_NEAR(ch.inputThrottle_internal2, c.expected, 1e-6f) << c.keys.front();
    EXPECT_NEAR(ch.inputThrottle_output, c.expected, 1e-6f);
  }
}

TEST_F(Channels, ThrottleOutputFollowsTheInternalValueThroughTheKeyFilter) {
  press("0");
  step();
  EXPECT_FLOAT_EQ(ch.inputThrottle_internal, 1.0f);  // global filter 1
  EXPECT_FLOAT_EQ(ch.inputThrottle_output, 0.05f);   // key filter 0.05
  step(300);
  EXPECT_NEAR(ch.inputThrottle_output, 1.0f, 1e-5f);
}

// Throttle internal value after one step from 0, key value 0.4, axis 0.2,
// global filter 1. The throttle mixes add the whole axis value.
TEST_F(Channels, ThrottleInternalFollowsEverySourceKind) {
  const float k2 = 0.4f;
  const struct {
    Source source;
    float expected;
  } cases[] = {
      {Source::none, 0.0f},
      {Source::keys, k2},
      {Source::keys_exp, k2},
      {Source::axis, 0.6f},
      {Source::inv_axis, 0.4f},
      {Source::axis_exp, curve(0.6f)},
      {Source::inv_axis_exp, curve(0.4f)},
      {Source::mix, k2 + 0.2f},
      {Source::inv_mix, k2 - 0.2f},
      {Source::mix_exp, k2 + curve(0.7f) - 0.5f},
      {Source::inv_mix_exp, k2 + curve(0.3f) - 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.source));
    ch = GAircraftInput{};
    ch.inputThrottleSource = c.source;
    ch.inputThrottle_internal2 = k2;
    input.setAxis("Write here the Throttle Axisname", 0.2f);
    step();
    EXPECT_NEAR(ch.inputThrottle_internal, c.expected, 1e-6f);
    EXPECT_NEAR(ch.inputThrottle_output, c.expected * 0.05f, 1e-6f);
  }
  // Limited to 0..1 whatever the mix gives.
  ch = GAircraftInput{};
  ch.inputThrottleSource = Source::mix;
  ch.inputThrottle_internal2 = 0.9f;
  input.setAxis("Write here the Throttle Axisname", 1.0f);
  step();
  EXPECT_EQ(ch.inputThrottle_internal, 1.0f);
}

TEST_F(Channels, AfterburnerAndReverseDriveTheThrottleBeyondItsRange) {
  press("5");
  step();
  release("5");
  press("space");
  step(400);
  EXPECT_NEAR(ch.inputThrottle_output, 2.0f, 1e-4f);
  EXPECT_EQ(ch.kThrottle_aft, 1.0f);
  press("left ctrl");  // reverse wins over the afterburner
  step(400);
  EXPECT_NEAR(ch.inputThrottle_output, -1.0f, 1e-4f);
  release("space");
  release("left ctrl");
  step(400);
  EXPECT_NEAR(ch.inputThrottle_output, 0.5f, 1e-4f);
  EXPECT_EQ(ch.kThrottle_aft, 0.0f);
  EXPECT_EQ(ch.kThrottle_rev, 0.0f);
}

// The afterburner value with its key held and its axis at 0.6.
TEST_F(Channels, ModifierValueFollowsEverySourceKind) {
  const struct {
    Source source;
    float expected;
  } cases[] = {
      {Source::none, 0.0f},
      {Source::keys, 1.0f},
      {Source::keys_exp, 1.0f},
      {Source::axis, 0.8f},
      {Source::inv_axis, 0.2f},
      {Source::axis_exp, curve(0.8f)},
      {Source::inv_axis_exp, curve(0.2f)},
      {Source::mix, 1.0f},
      {Source::inv_mix, 0.7f},
      {Source::mix_exp, 1.0f},
      {Source::inv_mix_exp, 1.0f + curve(0.2f) - 0.5f},
      {static_cast<Source>(12), 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.source));
    ch = GAircraftInput{};
    ch.inputThrottleAfterburnerSource = c.source;
    input.setAxis("Write here Throttle Afterburner Axisname", 0.6f);
    press("space");
    step();
    EXPECT_NEAR(ch.kThrottle_aft, c.expected, 1e-6f);
    release("space");
  }
}

TEST_F(Channels, NitroRunsOneBoostAtATimeUntilTheBoostsAreUsedUp) {
  press("tab");
  step();
  EXPECT_EQ(ch.inputThrottleNitroCount, 4);
  EXPECT_FLOAT_EQ(ch.kThrottle_ntr_time, 5.0f);
  EXPECT_EQ(ch.kThrottle_ntr_multiplier, 1.0f);

  int boostSteps = 0;
  while (ch.kThrottle_ntr_time > 0.0f && boostSteps < 1000) {
    step();
    ++boostSteps;
  }
  EXPECT_NEAR(boostSteps, 250, 1);  // 5 s of 0.02 s steps
  EXPECT_NEAR(ch.kThrottle_ntr_multiplier, 3.0f, 1e-3f);
  EXPECT_EQ(ch.inputThrottleNitroCount, 4);  // key still held: no new boost while decaying

  int decaySteps = 0;
  while (ch.kThrottle_ntr_multiplier > 1.0f && decaySteps < 1000) {
    EXPECT_EQ(ch.inputThrottleNitroCount, 4);
    step();
    ++decaySteps;
  }
  EXPECT_EQ(ch.kThrottle_ntr_multiplier, 1.0f);  // snapped to 1 once at most 1.01
  EXPECT_GT(decaySteps, 40);
  step();
  EXPECT_EQ(ch.inputThrottleNitroCount, 3);  // the held key starts the next boost
  release("tab");

  ch.inputThrottleNitroCount = 0;
  ch.kThrottle_ntr_time = 0.0f;
  ch.kThrottle_ntr_multiplier = 1.0f;
  press("tab");
  step(20);
  EXPECT_EQ(ch.inputThrottleNitroCount, 0);
  EXPECT_EQ(ch.kThrottle_ntr_time, 0.0f);
  EXPECT_EQ(ch.kThrottle_ntr_multiplier, 1.0f);
}

TEST_F(Channels, ACrashZeroesTheThrottleAndLeavesTheOtherChannels) {
  press("0");
  press("space");
  press("tab");
  step(100);
  release("0");
  release("space");
  input.setAxis("Vertical", 0.4f);
  step();
  ASSERT_GT(ch.inputThrottle_output, 1.0f);
  ASSERT_GT(ch.kThrottle_ntr_multiplier, 1.5f);

  const float elevator = ch.inputElevator_output;
  const float gears = ch.inputGears_output;
  const float trails = ch.inputTrails_output;
  crashed = true;
  input.setAxis("Vertical", -1.0f);
  press("0");
  press("space");
  press("left ctrl");
  press("g");
  step(5);
  EXPECT_EQ(ch.inputThrottle_output, 0.0f);
  EXPECT_EQ(ch.inputThrottle_internal, 0.0f);
  EXPECT_EQ(ch.kThrottle_aft, 0.0f);
  EXPECT_EQ(ch.kThrottle_rev, 0.0f);
  EXPECT_EQ(ch.kThrottle_ntr_multiplier, 1.0f);  // the boost (and its sound) ends with the crash
  EXPECT_EQ(ch.kThrottle_ntr_time, 0.0f);
  EXPECT_EQ(ch.inputElevator_output, elevator);
  EXPECT_EQ(ch.inputGears_output, gears);
  EXPECT_EQ(ch.inputTrails_output, trails);
}

TEST_F(Channels, OutsideWritersKeepTheirValuesWithinRange) {
  ch.inputElevatorSource = Source::user;
  ch.inputGearsSource = Source::user;
  ch.inputThrottleSource = Source::user;
  ch.inputThrottleAfterburnerSource = Source::user;
  ch.inputElevator_output = 0.73f;
  ch.inputGears_output = -0.2f;
  ch.inputThrottle_output = 1.7f;
  ch.inputThrottle_internal = 1.4f;
  ch.kThrottle_aft = 1.5f;
  input.setAxis("Vertical", 1.0f);
  press("s");
  press("g");
  step();
  EXPECT_EQ(ch.inputElevator_output, 0.73f);
  EXPECT_EQ(ch.inputGears_output, 0.0f);
  EXPECT_EQ(ch.inputThrottle_output, 1.7f);  // the throttle output is the writer's
  EXPECT_EQ(ch.inputThrottle_internal, 1.0f);
  EXPECT_EQ(ch.kThrottle_aft, 1.0f);
  ch.inputElevator_output = 1.3f;
  step();
  EXPECT_EQ(ch.inputElevator_output, 1.0f);
}

TEST_F(Channels, KeySourcesFollowAnInternalValueWrittenFromOutside) {
  ch.inputAileronsSource = Source::keys;
  ch.inputAileronsKeySmoothFilter = 0.0f;  // keys cannot pull it back within the step
  ch.inputAilerons_internal = 0.9f;
  step();
  EXPECT_FLOAT_EQ(ch.inputAilerons_output, 0.9f);
}

TEST_F(Channels, KeyNamesMayChangeAndUnknownNamesAreNeverHeld) {
  ch.inputRudderKeyForIncrement = "x";
  press("x");
  step();
  EXPECT_GT(ch.inputRudder_output, 0.5f);
  release("x");
  ch.inputRudderKeyForIncrement = "no such key";
  ch.inputRudder_internal = 0.5f;
  step();
  EXPECT_FLOAT_EQ(ch.inputRudder_output, 0.5f);
}

TEST_F(Channels, SteadyStepsAllocateNothing) {
  // Every channel on a source that reads its axis, under names too long for
  // a string's inline buffer.
  for (Source* s : {&ch.inputElevatorSource, &ch.inputAileronsSource, &ch.inputRudderSource,
                    &ch.inputThrottleSource, &ch.inputGearsSource, &ch.inputFlapsSource, &ch.inputBrakesSource,
                    &ch.inputTrailsSource, &ch.inputThrottleAfterburnerSource, &ch.inputThrottleNitroSource,
                    &ch.inputThrottleReverseSource})
    *s = Source::mix_exp;
  input.setAxis("Write here the Rudder Axisname", 0.3f);
  input.setAxis("Write here Throttle Nitro Axisname", 0.9f);
  press("left shift");
  press("e");
  press("tab");
  step();  // key names are resolved on the first step
  const wh::testing::ScopedAllocationCounter allocations;
  press("s");
  step(50);
  EXPECT_EQ(allocations.count(), 0u);
}

// --- the stage inside a real aircraft step

TEST(AircraftInput, KeysOfTheEngineInputReachTheChannelsEachStep) {
  Engine engine;
  testing_flight::TinyAircraft plane(engine);
  GAircraft& a = *plane.aircraft;
  engine.input().setKey("e", true);
  engine.input().setKey("5", true);
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(a.inputRudder_output, 0.525f);
  EXPECT_FLOAT_EQ(a.inputThrottle_internal2, 0.5f);
  engine.input().releaseAll();
  engine.stepFixed(20);
  EXPECT_GT(a.inputThrottle_output, 0.3f);

  a.isCrashed = true;
  engine.input().setKey("q", true);
  engine.stepFixed(1);
  EXPECT_EQ(a.inputThrottle_output, 0.0f);
  const float rudder = a.inputRudder_output;
  engine.stepFixed(5);
  EXPECT_EQ(a.inputRudder_output, rudder);
}

// A key pressed and released between two frames (a quick tap, or a press
// and release delivered in one batch of window events) still acts, once.
TEST(AircraftInput, ATapWithinOneFrameStillActsOnce) {
  Engine engine;
  engine.time().fixedDeltaTime = 0.0025f;
  testing_flight::TinyAircraft plane(engine);
  GAircraft& a = *plane.aircraft;
  engine.frame(1.0f / 60.0f);
  ASSERT_TRUE(a.inputGears_internal_enabled);
  for (const char* key : {"5", "g"}) {
    engine.input().setKey(key, true);
    engine.input().setKey(key, false);
  }
  engine.frame(1.0f / 60.0f);  // six or seven fixed steps
  EXPECT_FLOAT_EQ(a.inputThrottle_internal2, 0.5f);
  EXPECT_FALSE(a.inputGears_internal_enabled) << "the gear key's tap was lost, or counted twice";
  engine.frame(1.0f / 60.0f);
  EXPECT_FALSE(a.inputGears_internal_enabled);
}

TEST(AircraftInput, TheNitroSoundFollowsTheBoostMultiplier) {
  Engine engine;
  AudioSource* sound = engine.createNode("sound_nitro")->addComponent<AudioSource>();
  testing_flight::TinyAircraft plane(engine);
  GAircraft& a = *plane.aircraft;
  engine.input().setKey("tab", true);
  engine.stepFixed(30);
  ASSERT_EQ(a.nitroSound(), sound);
  const float multiplier = a.kThrottle_ntr_multiplier;
  EXPECT_GT(multiplier, 2.5f);
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(sound->volume, multiplier - 1.0f);  // set at the start of the step
}

}  // namespace
}  // namespace wh
