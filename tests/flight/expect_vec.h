#pragma once
// Component-wise comparison of vectors within a tolerance, for the flight tests.
#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace wh::testing_flight {

inline void expectNear(const Vec3& a, const Vec3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace wh::testing_flight
