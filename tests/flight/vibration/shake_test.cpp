// The aircraft's shake: a decaying oscillation started by other components.
#include "flight/vibration/GAircraftShake.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

constexpr float kStep = 0.02f;  // s, fixed step length

class Shake : public ::testing::Test {
 protected:
  void SetUp() override {
    // A reading just before the shake starts, as the flight model's step does.
    EXPECT_EQ(shake.vibrationGet(kStart, kStep), Vec3(0.0f));
  }
  static constexpr double kStart = 100.0;  // s of real time
  GAircraftShake shake;
};

TEST_F(Shake, StartsAtThePeakAndDecaysToZeroAfterItsDuration) {
  shake.vibrationSet(kVecUp, 2.0f, 1.0f, 10.0f);
  // Within one step length of the last update the set amplitude stands.
  EXPECT_EQ(shake.vibrationGet(kStart + 0.01, kStep), Vec3(0.0f, 2.0f, 0.0f));

  bool sawNegative = false;
  for (double t = kStart + 0.03; t < kStart + 1.3; t += 0.021) {
    const float r = std::max(0.0f, 1.0f - static_cast<float>(t - kStart));
    const Vec3 v = shake.vibrationGet(t, kStep);
    SCOPED_TRACE(t - kStart);
    EXPECT_NEAR(v.y, 2.0f * r * std::cos(r * 10.0f), 1e-4f);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    sawNegative = sawNegative || v.y < -0.1f;
    if (t > kStart + 1.0) {
      EXPECT_EQ(v.y, 0.0f);  // over: no kick the other way
    }
  }
  EXPECT_TRUE(sawNegative);  // cos(r × 10) swings through negative values on the way
  EXPECT_EQ(shake.vibrationTime, 0.0f);
}

TEST_F(Shake, IsRecomputedAtMostOncePerStepLengthOfRealTime) {
  shake.vibrationSet(kVecForward, 1.0f, 0.5f, 3.0f);
  const Vec3 first = shake.vibrationGet(kStart + 0.025, kStep);
  // Within one step length of the last update: the same vector, however often read.
  EXPECT_EQ(shake.vibrationGet(kStart + 0.035, kStep), first);
  EXPECT_EQ(shake.vibrationGet(kStart + 0.044, kStep), first);
  const Vec3 later = shake.vibrationGet(kStart + 0.047, kStep);
  EXPECT_NE(later, first);
  EXPECT_DOUBLE_EQ(shake.vibrationLastTime, kStart + 0.047);
}

TEST_F(Shake, ANewShakeReplacesTheRunningOne) {
  shake.vibrationSet(kVecUp, 5.0f, 2.0f, 1.0f);
  shake.vibrationGet(kStart + 0.5, kStep);
  shake.vibrationSet(kVecRight, 1.0f, 1.0f, 0.0f);
  EXPECT_EQ(shake.vibrationGet(kStart + 0.51, kStep), Vec3(1.0f, 0.0f, 0.0f));
  // Frequency 0: a plain linear fade, 0.25 s after the new start r = 0.75 (from the last update).
  const Vec3 v = shake.vibrationGet(kStart + 0.75, kStep);
  EXPECT_NEAR(v.x, 0.75f, 1e-4f);
  EXPECT_EQ(v.y, 0.0f);
}

TEST_F(Shake, ShakeOfZeroLengthGivesNothingAfterTheNextUpdate) {
  shake.vibrationSet(kVecUp, 3.0f, 0.0f, 1.0f);
  const Vec3 v = shake.vibrationGet(kStart + 0.03, kStep);
  EXPECT_EQ(v, Vec3(0.0f));
  EXPECT_TRUE(isFinite(v));
}

}  // namespace
}  // namespace wh
