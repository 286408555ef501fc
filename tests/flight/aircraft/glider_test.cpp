// The glider of tests/flight/data/glider.json, built only from tagged node
// names, released at 500 m and 40 m/s: a steady glide, roll on the ailerons,
// pitch on the elevator, a stall when held nose-high, and never a value that
// is not finite.
#include "flight/aircraft_rig.h"

#include "engine/core/SceneFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace wh::testing_flight {
namespace {

struct Glider {
  Glider() {
    engine.system<PhysicsWorld>();
    SceneFileResult r = SceneFile::load(std::string(WINDHOP_TEST_DATA_DIR) + "/glider.json", &engine);
    EXPECT_TRUE(r.ok()) << r.error;
    if (!r.ok() || r.roots.empty()) return;
    root = engine.activeScene().adopt(std::move(r.roots.front()));
    engine.frame(0.0f);
    aircraft = root->getComponent<GAircraft>();
    body = root->getComponent<Rigidbody>();
    aircraft->placeAt(Vec3(0, 500, 0), Vec3(0), 40.0f);
  }

  float pitch() const { return std::asin(clamp(root->forward().y, -1.0f, 1.0f)) * kRad2Deg; }  ///< deg, nose up > 0
  float roll() const { return std::asin(clamp(root->right().y, -1.0f, 1.0f)) * kRad2Deg; }     ///< deg, right up > 0
  bool finite() const {
    return isFinite(root->position()) && isFinite(root->rotation()) && isFinite(body->velocity()) &&
           isFinite(body->angularVelocity()) && std::isfinite(aircraft->stall) &&
           std::isfinite(aircraft->speed) && std::isfinite(aircraft->gaugesVario_output);
  }
  /// Flies `seconds`, calling `each` after every step; stops early when it answers false.
  void fly(float seconds, const std::function<bool()>& each = {}) {
    const int steps = static_cast<int>(std::lround(seconds / engine.time().fixedDeltaTime));
    for (int i = 0; i < steps; ++i) {
      engine.stepFixed(1);
      if (each && !each()) return;
    }
  }

  Engine engine;
  Node* root = nullptr;
  GAircraft* aircraft = nullptr;
  Rigidbody* body = nullptr;
};

TEST(Glider, FoundEverySurfaceAndPivotByName) {
  Glider g;
  ASSERT_NE(g.aircraft, nullptr);
  EXPECT_EQ(g.aircraft->labeled_surfaces_count, 8);
  EXPECT_EQ(g.aircraft->labeled_surfacepivots_count, 5);
  EXPECT_EQ(g.aircraft->surfaces_count, 0);
}

// Released level at 40 m/s the glider settles at its trim (about 3.5° angle of
// attack, 40 m/s, 3.3 m/s sink); the slow speed-height oscillation of any
// glider dies away instead of growing.
TEST(Glider, GlidesInASteadyDescentFor120Seconds) {
  Glider g;
  ASSERT_NE(g.aircraft, nullptr);
  struct Window {
    float lowVario = 1e9f, highVario = -1e9f, worstRoll = 0, worstPitch = 0, slowest = 1e9f, fastest = 0;
    void add(const Glider& g) {
      const Vec3 v = g.body->velocity();
      lowVario = std::min(lowVario, v.y);
      highVario = std::max(highVario, v.y);
      worstRoll = std::max(worstRoll, std::fabs(g.roll()));
      worstPitch = std::max(worstPitch, std::fabs(g.pitch()));
      slowest = std::min(slowest, magnitude(v));
      fastest = std::max(fastest, magnitude(v));
    }
  };
  Window settling, early, late;
  bool finite = true;
  auto record = [&](Window& w) {
    return [&] {
      w.add(g);
      return finite = g.finite();
    };
  };
  g.fly(30.0f, record(settling));
  const float startHeight = g.root->position().y;
  g.fly(30.0f, record(early));
  g.fly(30.0f, [] { return true; });
  g.fly(30.0f, record(late));
  ASSERT_TRUE(finite);
  for (const Window* w : {&early, &late}) {
    EXPECT_LT(w->highVario, -1.0f) << "it never climbs once settled";
    EXPECT_GT(w->lowVario, -6.0f);
    EXPECT_LT(w->worstRoll, 1.0f);
    EXPECT_LT(w->worstPitch, 8.0f);
    EXPECT_GT(w->slowest, 35.0f);
    EXPECT_LT(w->fastest, 45.0f);
  }
  // Damped, not diverging: the swing of the sink rate shrinks.
  EXPECT_LT(late.highVario - late.lowVario, early.highVario - early.lowVario);
  EXPECT_LT(late.highVario - late.lowVario, 2.0f);
  EXPECT_LT(g.root->position().y, startHeight - 200.0f);
  EXPECT_GT(g.root->position().y, startHeight - 400.0f);
  EXPECT_LT(g.aircraft->stall, 0.5f);
}

TEST(Glider, RollsWhenTheAileronsAreHeld) {
  for (float aileron : {1.0f, 0.0f}) {
    SCOPED_TRACE(aileron);
    Glider g;
    ASSERT_NE(g.aircraft, nullptr);
    g.fly(10.0f);
    const float before = g.roll();
    bool finite = true;
    g.fly(2.0f, [&] {
      g.aircraft->inputAilerons_output = aileron;
      return finite = g.finite();
    });
    ASSERT_TRUE(finite);
    // Output 1 lowers the right wing, 0 the left one.
    const float rolled = g.roll() - before;
    if (aileron > 0.5f)
      EXPECT_LT(rolled, -20.0f);
    else
      EXPECT_GT(rolled, 20.0f);
  }
}

TEST(Glider, PitchesUpWhenTheElevatorIsPulled) {
  Glider g;
  ASSERT_NE(g.aircraft, nullptr);
  g.fly(10.0f);
  const float before = g.pitch();
  bool finite = true;
  g.fly(1.0f, [&] {
    g.aircraft->inputElevator_output = 1.0f;  // pulled
    return finite = g.finite();
  });
  ASSERT_TRUE(finite);
  EXPECT_GT(g.pitch() - before, 10.0f);
}

TEST(Glider, StallsWhenHeldNoseHigh) {
  Glider g;
  ASSERT_NE(g.aircraft, nullptr);
  g.fly(5.0f);
  float highest = 0;
  bool finite = true;
  g.fly(20.0f, [&] {
    g.aircraft->inputElevator_output = 1.0f;
    highest = std::max(highest, g.aircraft->stall);
    return (finite = g.finite());
  });
  ASSERT_TRUE(finite);
  EXPECT_GT(highest, 0.5f);
}

}  // namespace
}  // namespace wh::testing_flight
