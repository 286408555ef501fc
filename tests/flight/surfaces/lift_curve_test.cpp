// The lift-curve behaviour of a wing panel: the lift slope from the aspect
// ratio, the lift break at the stall angle, induced drag with lift squared,
// flaps, the stall statistics and the flat plate at high angles, through the
// real lift-and-drag stage of an aircraft.
#include "flight/surfaces/panel_rig.h"


#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace wh::testing_flight {
namespace {

constexpr float kSpeed = 50.0f;  // m/s
constexpr float kPi = std::numbers::pi_v<float>;

// A panel 8 m span, 0.1 m thick, 1 m chord (aspect ratio 8 of its own).
const Vec3 kWing{8.0f, 0.1f, 1.0f};

struct Measured {
  float cl, cd;  // against klift·S·V² and kdrag·S·V²
  float stall;   // the aircraft's stall value
};

// One stage call with the panel at angle of attack `deg` (a descending flow).
Measured at(Panel& p, float deg) {
  const float a = deg * kDeg2Rad;
  const Vec3 air{0.0f, -kSpeed * std::sin(a), kSpeed * std::cos(a)};
  p.run(air);
  const Vec3 flow = normalize(air);
  const float q = kSpeed * kSpeed * p.surface().cachedYSurface;
  const Vec3 L = p.surface().lift, D = p.surface().drag;
  // Lift across the flow, drag against it.
  EXPECT_NEAR(dot(L, flow), 0.0f, 1e-3f * (1.0f + magnitude(L)));
  EXPECT_LE(dot(D, flow), 0.0f);
  const float liftSign = L.y >= 0.0f ? 1.0f : -1.0f;
  return {liftSign * magnitude(L) / (p.aircraft().klift * q), magnitude(D) / (p.aircraft().kdrag * q),
          p.aircraft().stall};
}

TEST(LiftCurve, LiftSlopeFollowsTheAspectRatio) {
  struct Case {
    const char* name;
    Vec3 size;
    float aspect;
  };
  const Case cases[] = {
      {"wing_surface_liftcurve_", kWing, 8.0f},                   // the element's own span / chord
      {"wing_surface_liftcurve_", Vec3(4.0f, 0.1f, 2.0f), 2.0f},  // a stubby panel
      {"wing_surface_liftcurve_aspect:12_", kWing, 12.0f},        // one panel of a longer wing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p(c.name, c.size);
    p.rig.setUp();
    const float expected = 2.0f * kPi * c.aspect / (c.aspect + 2.0f);
    const float slope = (at(p, 6.0f).cl - at(p, 2.0f).cl) / (4.0f * kDeg2Rad);
    EXPECT_NEAR(slope, expected, 0.01f * expected);
    EXPECT_NEAR(at(p, 0.0f).cl, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(at(p, 5.0f).stall, 0.0f);
  }
}

TEST(LiftCurve, LiftBreaksAtTheStallAngleAndJoinsTheFlatPlate) {
  Panel p("wing_surface_liftcurve_stallangle:14_zerolift:-2_cd0:0.01_", kWing);
  p.rig.setUp();
  float best = 0.0f, bestAngle = 0.0f;
  for (float deg = 0.0f; deg <= 30.0f; deg += 0.25f)
    if (const float cl = at(p, deg).cl; cl > best) best = cl, bestAngle = deg;
  // The peak sits in the break (14° .. 18°), well above the slope's value at 14°.
  EXPECT_GE(bestAngle, 14.0f);
  EXPECT_LE(bestAngle, 18.0f);
  const float slope = 2.0f * kPi * 8.0f / 10.0f;
  EXPECT_GT(best, 0.95f * slope * 16.0f * kDeg2Rad);
  // Past the break: the plate's 1.98·sin·cos, far below the peak, and the whole planform stalled.
  const Measured past = at(p, 22.0f);
  EXPECT_NEAR(past.cl, 1.98f * std::sin(22 * kDeg2Rad) * std::cos(22 * kDeg2Rad), 1e-3f);
  EXPECT_LT(past.cl, 0.6f * best);
  EXPECT_FLOAT_EQ(past.stall, 1.0f);
  // Broadside, backwards and upside down it stays a plate.
  const Measured broadside = at(p, 90.0f);
  EXPECT_NEAR(broadside.cl, 0.0f, 1e-3f);
  EXPECT_NEAR(broadside.cd, 1.98f + 0.01f, 1e-3f);
  EXPECT_NEAR(at(p, 180.0f).cl, 0.0f, 1e-3f);
  EXPECT_LT(at(p, -40.0f).cl, 0.0f);
}

TEST(LiftCurve, InducedDragGrowsWithLiftSquared) {
  Panel p("wing_surface_liftcurve_oswald:0.8_cd0:0.02_", kWing);
  p.rig.setUp();
  const float expected = 1.0f / (kPi * 8.0f * 0.8f);
  for (float deg : {2.0f, 5.0f, 9.0f}) {
    SCOPED_TRACE(deg);
    const Measured m = at(p, deg);
    EXPECT_NEAR((m.cd - 0.02f) / (m.cl * m.cl), expected, 0.005f * expected);
  }
}

TEST(LiftCurve, FlapsRaiseLiftAndDragAndLowerTheStallAngle) {
  Panel p("flap_surface_liftcurve_stallangle:15_flapaxis:flaps_flapmax:30_flapchord:0.3_", kWing);
  p.rig.setUp();
  auto sweep = [&](float flaps, float& peakAngle) {
    p.aircraft().inputFlaps_output = flaps;
    float best = 0.0f;
    for (float deg = 0.0f; deg <= 25.0f; deg += 0.25f)
      if (const float cl = at(p, deg).cl; cl > best) best = cl, peakAngle = deg;
    return best;
  };
  float cleanPeak = 0, flapPeak = 0;
  const float cleanMax = sweep(0.0f, cleanPeak);
  const float flapMax = sweep(1.0f, flapPeak);
  EXPECT_GT(flapMax, cleanMax + 0.2f);
  EXPECT_LT(flapPeak, cleanPeak - 2.0f);
  p.aircraft().inputFlaps_output = 0.0f;
  const Measured clean = at(p, 4.0f);
  p.aircraft().inputFlaps_output = 1.0f;
  const Measured flapped = at(p, 4.0f);
  EXPECT_GT(flapped.cl, clean.cl + 0.5f);
  EXPECT_GT(flapped.cd, clean.cd);
  // Half way down the channel, half the flap; the larger deflection keeps less of its effect.
  p.aircraft().inputFlaps_output = 0.5f;
  const float share = GLiftCurve::flapShare(15 * kDeg2Rad) / GLiftCurve::flapShare(30 * kDeg2Rad);
  EXPECT_NEAR(GLiftCurve::flapShare(30 * kDeg2Rad), 1.0f - 20.0f / 60.0f, 1e-5f);
  EXPECT_NEAR(at(p, 4.0f).cl - clean.cl, 0.5f * share * (flapped.cl - clean.cl), 1e-3f);
}

TEST(LiftCurve, StalledPanelCountsInTheAircraftStall) {
  // Two equal panels, one with the flat-plate model's laminar analysis along its chord.
  Panel p("left_surface_liftcurve_", kWing);
  Node* other = child(p.rig.root, "right_surface_laminarflowz_", Vec3(5, 0, 0), kWing);
  p.rig.setUp();
  LabeledSurfaceDesc& right = *p.aircraft().labeled_surfaces[1];
  const float a = 30.0f * kDeg2Rad;
  const Vec3 air{0.0f, -kSpeed * std::sin(a), kSpeed * std::cos(a)};
  right.lastPosition = other->position() - Vec3(0, 0, kSpeed) * p.engine.time().fixedDeltaTime;
  p.run(air);
  // The lift-curve panel is past its break and counts its planform (8 m²);
  // the laminar one flies straight and counts the face its lift uses (8 × 0.1 m²).
  EXPECT_NEAR(p.aircraft().stall, 8.0f / (8.0f + 0.8f), 1e-5f);
  // Too slow to count as stalled, whatever the angle.
  right.lastPosition = other->position() - Vec3(0, 0, kSpeed) * p.engine.time().fixedDeltaTime;
  p.run(air * 0.05f);
  EXPECT_FLOAT_EQ(p.aircraft().stall, 0.0f);
}

TEST(LiftCurve, SpanwiseFlowMakesOnlyProfileDrag) {
  Panel p("wing_surface_liftcurve_cd0:0.02_", kWing);
  p.rig.setUp();
  p.run(Vec3(20, 0, 0));
  EXPECT_EQ(p.surface().lift, Vec3(0));
  expectVec(p.surface().drag, Vec3(-20 * 20 * 8 * 0.02f * p.aircraft().kdrag, 0, 0), 1e-2f);
}

TEST(LiftCurve, StageAllocatesNothingWithLiftCurvePanels) {
  Panel p("wing_surface_liftcurve_flapaxis:ailerons_flapmin:-15_flapmax:15_", kWing);
  child(p.rig.root, "tail_surface_liftcurve_aspect:4_", Vec3(0, 0, -4), Vec3(2, 0.1f, 0.8f));
  p.rig.setUp();
  p.rig.body->setVelocity(Vec3(0, -3, 50));
  p.rig.body->setAngularVelocity(Vec3(0.5f, 0, 0));
  p.engine.stepFixed(3);
  EXPECT_EQ(stageAllocations(p, 50), 0u);
}

}  // namespace
}  // namespace wh::testing_flight
