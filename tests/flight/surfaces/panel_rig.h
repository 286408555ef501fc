#pragma once
// One aerodynamic element on a test aircraft, fed a chosen air velocity
// through the filtered-position method: lastPosition = P − u·Δt, then one
// call of the lift-and-drag stage.
#include "common/AllocationCounter.h"
#include "flight/aircraft_rig.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace wh::testing_flight {

// The worked panel: 4 m span (X), 0.2 m thick (Y), 1.5 m chord (Z).
const Vec3 kPanel{4.0f, 0.2f, 1.5f};

struct Panel {
  explicit Panel(std::string name = "wing_surface_", Vec3 size = kPanel, Vec3 rootPosition = Vec3(0),
                 Vec3 localPosition = Vec3(0))
      : rig(engine) {
    rig.aircraft->globalDebugNodes = false;
    rig.root->setPosition(rootPosition);
    node = child(rig.root, std::move(name), localPosition, size);
  }
  LabeledSurfaceDesc& surface() { return *rig.aircraft->labeled_surfaces[0]; }
  GAircraft& aircraft() { return *rig.aircraft; }
  /// Makes the element see `air` (its local axes, m/s) in the next stage call.
  void airVelocity(Vec3 air) {
    const float dt = engine.time().fixedDeltaTime;
    surface().lastPosition = node->position() - node->rotation() * air * dt;
  }
  void run(Vec3 air) {
    airVelocity(air);
    aircraft().ProcessLiftnDrag();
  }

  Engine engine;
  AircraftRig rig;
  Node* node = nullptr;
};

inline void expectVec(const Vec3& actual, const Vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Allocations made by `steps` stage calls, each followed by a fixed step.
inline std::size_t stageAllocations(Panel& p, int steps) {
  std::size_t allocations = 0;
  for (int i = 0; i < steps; ++i) {
    {
      testing::ScopedAllocationCounter counter;
      p.aircraft().ProcessLiftnDrag();
      allocations += counter.count();
    }
    p.engine.stepFixed(1);
  }
  return allocations;
}

}  // namespace wh::testing_flight
