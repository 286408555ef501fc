#include "engine/core/Math.h"

#include <gtest/gtest.h>

using namespace wh;

namespace {
void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

// The convention table: Euler angles (deg) → where forward, right and up point.
struct EulerCase {
  Vec3 euler;
  Vec3 forward, right, up;
};

TEST(MathConvention, EulerAnglesTurnTheAxesAsDocumented) {
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},    // yaw right: nose to +X
      {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},    // positive pitch: nose down
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},    // positive roll: right side up
      {{-30, 0, 0}, {0, 0.5f, 0.8660254f}, {1, 0, 0}, {0, 0.8660254f, -0.5f}},
      // roll first, then pitch, then yaw: yaw 90 after roll 90 keeps right pointing up
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    Quat q = euler(c.euler);
    expectVec(q * kVecForward, c.forward);
    expectVec(q * kVecRight, c.right);
    expectVec(q * kVecUp, c.up);
  }
}

TEST(MathConvention, EulerAnglesReadBackInZeroTo360) {
  const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {45, 300, 170}, {0, 0, 0}, {89, 10, 0}};
  for (Vec3 e : cases) {
    Vec3 back = eulerAngles(euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    EXPECT_LT(angleBetween(euler(back), euler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  expectVec(eulerAngles(euler(-10, -20, -30)), {350, 340, 330}, 1e-3f);
}

TEST(MathConvention, LeftHandedCrossAndSignedAngle) {
  // x × y = z as in every convention; left-handed means +Z is forward of +X right, +Y up.
  expectVec(cross(kVecRight, kVecUp), kVecForward);
  // Turning from forward to right about up is a positive (clockwise from above) angle.
  EXPECT_NEAR(signedAngle(kVecForward, kVecRight, kVecUp), 90.0f, 1e-4f);
  EXPECT_NEAR(signedAngle(kVecRight, kVecForward, kVecUp), -90.0f, 1e-4f);
}

TEST(MathHelpers, LookRotationFacesTheTarget) {
  Quat q = lookRotation({1, 0, 1}, kVecUp);
  expectVec(q * kVecForward, normalized(Vec3{1, 0, 1}));
  expectVec(q * kVecUp, kVecUp);
  EXPECT_NEAR(eulerAngles(q).y, 45.0f, 1e-3f);
  // Looking straight up still gives a valid rotation.
  EXPECT_TRUE(isFinite(lookRotation(kVecUp, kVecUp)));
}

TEST(MathHelpers, ScalarHelpers) {
  EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(repeat(370, 360), 10);
  EXPECT_FLOAT_EQ(repeat(-30, 360), 330);
  EXPECT_FLOAT_EQ(inverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(inverseLerp(10, 10, 15), 0.0f);
  EXPECT_FLOAT_EQ(moveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(moveTowards(9, 10, 3), 10);
  EXPECT_FLOAT_EQ(clamp(5, 0, 1), 1);
  EXPECT_FLOAT_EQ(lerp(0, 10, 2), 10);  // clamped
  EXPECT_NEAR(angleBetween(kVecForward, kVecUp), 90.0f, 1e-4f);
  EXPECT_FLOAT_EQ(angleBetween(Vec3(0), kVecUp), 0.0f);
}

TEST(MathHelpers, SmoothDampReachesTargetWithoutOvershoot) {
  float v = 0, x = 0;
  float maxSeen = 0;
  for (int i = 0; i < 300; ++i) {
    x = smoothDamp(x, 10, v, 0.5f, 0.02f);
    maxSeen = std::max(maxSeen, x);
  }
  EXPECT_NEAR(x, 10, 1e-3f);
  EXPECT_LE(maxSeen, 10.0f + 1e-4f);
}
