// The aircraft's random vibrators: bounds, slots, seeding and repeatability.
#include "flight/vibration/GAircraftVibrators.h"

#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace wh {
namespace {

constexpr float kStep = 0.02f;  // s

/// Readings of ids 0..ids-1 over `steps` fixed steps starting at real time t0.
std::vector<float> fly(GAircraftVibrators& v, double t0, int steps, int ids) {
  std::vector<float> out;
  for (int s = 0; s < steps; ++s)
    for (int id = 0; id < ids; ++id) out.push_back(v.vibration(id, kStep, t0 + s * double(kStep)));
  return out;
}

TEST(Vibrators, StayWithinTheSaturationAndFinite) {
  GAircraftVibrators v;
  // 2 minutes of flight on 6 slots: several generator renewals and many bursts.
  const std::vector<float> values = fly(v, 3.5, 6000, 6);
  float largest = 0.0f;
  for (float x : values) {
    ASSERT_TRUE(std::isfinite(x));
    ASSERT_GE(x, -0.5f);
    ASSERT_LE(x, 0.5f);
    largest = std::max(largest, std::fabs(x));
  }
  EXPECT_GT(largest, 0.1f);  // it does vibrate
}

TEST(Vibrators, SaturationIsPerSlot) {
  GAircraftVibrators v;
  v.vibration(2, kStep, 1.0);
  v.vibrators[2]->saturationAt = 0.01f;
  for (int s = 1; s < 500; ++s) {
    const float x = v.vibration(2, kStep, 1.0 + s * double(kStep));
    ASSERT_LE(std::fabs(x), 0.01f);
  }
}

TEST(Vibrators, IdsOutsideTheSlotsGiveZeroAndMakeNoRecord) {
  GAircraftVibrators v;
  EXPECT_EQ(v.vibration(16, kStep, 1.0), 0.0f);
  EXPECT_EQ(v.vibration(100, kStep, 1.0), 0.0f);
  EXPECT_EQ(v.vibration(-1, kStep, 1.0), 0.0f);
  EXPECT_TRUE(v.vibrators.empty());
  EXPECT_FALSE(v.vibratorsRnd.has_value());

  v.vibration(15, kStep, 1.0);
  ASSERT_EQ(v.vibrators.size(), 16u);
  EXPECT_TRUE(v.vibrators[15].has_value());
  EXPECT_FALSE(v.vibrators[14].has_value());  // only the slot that was read

  // Slots are fixed at the first reading; a larger count later finds no slot for the new ids.
  v.vibratorCount = 20;
  EXPECT_EQ(v.vibration(18, kStep, 1.0), 0.0f);
}

TEST(Vibrators, SlotsZeroToThreeHaveTheirOwnBurstCounts) {
  GAircraftVibrators v;
  v.vibrator0_subvibratorCount = 1;
  v.vibrator1_subvibratorCount = 2;
  v.vibrator2_subvibratorCount = 4;
  v.vibrator3_subvibratorCount = 5;
  v.vibratorDefault_subvibratorCount = 6;
  const int expected[] = {1, 2, 4, 5, 6, 6};
  for (int id = 0; id < 6; ++id) {
    v.vibration(id, kStep, 1.0);
    SCOPED_TRACE(id);
    ASSERT_TRUE(v.vibrators[id].has_value());
    EXPECT_EQ(v.vibrators[id]->subvibratorsCount, expected[id]);
    EXPECT_EQ(v.vibrators[id]->subvibrators.size(), static_cast<std::size_t>(expected[id]));
  }
}

TEST(Vibrators, TheSameReadingsAtTheSameTimesRepeatExactly) {
  GAircraftVibrators a, b, c;
  const std::vector<float> first = fly(a, 12.25, 3000, 4);
  EXPECT_EQ(fly(b, 12.25, 3000, 4), first);
  EXPECT_NE(fly(c, 12.5, 3000, 4), first);  // another start time seeds another sequence
}

TEST(Vibrators, GeneratorIsSeededFromTheRealTimeInMilliseconds) {
  GAircraftVibrators v;
  const float value = v.vibration(5, kStep, 12.3456);
  VibratorRandom rnd(12345);
  EXPECT_FLOAT_EQ(v.vibratorsRndValidFor, rnd.value() * 60.0f);
  // The first burst of the slot, drawn in the order length, frequency, amplitude.
  const VibratorSubvibratorDesc& s = v.vibrators[5]->subvibrators[0];
  EXPECT_FLOAT_EQ(s.totalTime, rnd.value() * 15.0f);
  EXPECT_FLOAT_EQ(s.remainingTime, s.totalTime);
  EXPECT_FLOAT_EQ(s.frequency, 0.15f + (1.0f - std::pow(rnd.value(), 2.5f)) * (750.0f - 0.15f));
  EXPECT_FLOAT_EQ(s.amplitude, rnd.value() * 1.0f / std::pow(s.frequency, 0.15f));
  // Every burst starts at the end of its half-sine envelope, so the first reading is ~0.
  EXPECT_NEAR(value, 0.0f, 1e-5f);

  // The validity time runs down by dt per reading; once spent, a fresh seed from the clock.
  const float valid = v.vibratorsRndValidFor;
  v.vibration(5, kStep, 12.37);
  EXPECT_FLOAT_EQ(v.vibratorsRndValidFor, valid - kStep);
  v.vibratorsRndValidFor = 0.0f;
  v.vibration(5, kStep, 40.0009);
  EXPECT_FLOAT_EQ(v.vibratorsRndValidFor, VibratorRandom(40000).value() * 60.0f);
}

TEST(Vibrators, BurstsRunDownAndRestart) {
  GAircraftVibrators v;
  v.vibrator0_subvibratorCount = 1;
  v.vibration(0, kStep, 2.0);
  VibratorSubvibratorDesc& s = v.vibrators[0]->subvibrators[0];
  const float total = s.totalTime;
  const float value = v.vibration(0, kStep, 2.02);
  EXPECT_FLOAT_EQ(s.remainingTime, total - kStep);
  EXPECT_NEAR(value,
              std::clamp(std::sin(s.remainingTime / total * kPi) * s.amplitude * std::sin(s.remainingTime * s.frequency),
                         -0.5f, 0.5f),
              1e-6f);
  s.remainingTime = 0.0f;
  v.vibration(0, kStep, 2.04);
  EXPECT_EQ(s.remainingTime, s.totalTime);  // a new burst
  EXPECT_NE(s.totalTime, total);
}

TEST(Vibrators, ABurstOfZeroLengthIsSilentNotNaN) {
  GAircraftVibrators v;
  v.vibrator0_subvibratorCount = 1;
  v.vibration(0, kStep, 2.0);
  VibratorDesc& d = *v.vibrators[0];
  d.maxTime = 0.0f;  // every new burst has length 0
  d.subvibrators[0].remainingTime = 0.0f;
  const float x = v.vibration(0, kStep, 2.02);
  EXPECT_EQ(x, 0.0f);
  d.minFrequency = d.maxFrequency = 0.0f;  // and frequency 0
  d.maxTime = 15.0f;
  d.subvibrators[0].remainingTime = 0.0f;
  EXPECT_TRUE(std::isfinite(v.vibration(0, kStep, 2.04)));
}

}  // namespace
}  // namespace wh
