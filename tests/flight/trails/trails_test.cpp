// Trails: the 300-sample ring and its cadence, the emission rules, wind drift
// of a ribbon left behind, the propeller wash push-back (and a drive with no
// reach), the pending shift of addTrails, and a trail pass that allocates nothing.
// The pass is called directly, so the channels and positions are the test's own.
#include "flight/aircraft_rig.h"

#include "common/AllocationCounter.h"
#include "engine/core/Input.h"
#include "engine/render/LineRenderer.h"
#include "flight/drives/LabeledSurfaceDriveDesc.h"
#include "flight/trails/GTrail.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using testing_flight::child;
using Mode = GTrailSettings::TTrailMode;

constexpr float kStep = 0.02f;  // s, the engine's default fixed step

struct TrailRig : AircraftRig {
  explicit TrailRig(Engine& e) : AircraftRig(e) { aircraft->globalDebugNodes = false; }
  LabeledSurfaceTrailDesc& trail(int i = 0) { return *aircraft->labeled_surfacetrails[static_cast<std::size_t>(i)]; }
  void pass(int times = 1) {
    for (int i = 0; i < times; ++i) aircraft->ProcessTrails();
  }
  /// One "smoke_trail_" node at the root, set up, with the trails channel full on.
  LabeledSurfaceTrailDesc& smokeOn() {
    child(root, "smoke_trail_");
    setUp();
    aircraft->inputTrails_output = 1.0f;
    return trail();
  }
  int enabledSamples(const GTrailSettings& t) const {
    int n = 0;
    for (bool e : t.linePointsEnabled) n += e ? 1 : 0;
    return n;
  }
};

/// A steady wind of `speed` world units/s along +z.
void steadyWind(Engine& engine, float speed) {
  GWindBasic* w = engine.createNode("Wind")->addComponent<GWindBasic>();
  w->biasSpeed = w->gust1Speed = w->gust2Speed = speed;
}

void expectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TrailRing, NewSampleEveryThirdStepHeadFollowsTheNodeAndTheRingWraps) {
  Engine engine;
  TrailRig rig(engine);
  LabeledSurfaceTrailDesc& t = rig.smokeOn();

  // The aircraft moves 1 world unit along x per step; pass p sees x = p.
  for (int p = 0; p <= 900; ++p) {
    rig.root->setPosition(Vec3(static_cast<float>(p), 0, 0));
    rig.pass();
    ASSERT_EQ(t.linePoint, (p / 3 + 1) % 300) << "pass " << p;
    ASSERT_EQ(t.linePoints[static_cast<std::size_t>(t.linePoint)], Vec3(static_cast<float>(p), 0, 0));
    if (p == 5) {
      // Two full samples behind a fresh head: one vertex, the sample just older than the head.
      ASSERT_EQ(t.lineRenderer->positionCount(), 1);
      EXPECT_EQ(t.lineRenderer->points[0], Vec3(2, 0, 0));
    }
  }
  // 301 new samples: the ring is full and the head wrapped to slot 1.
  EXPECT_EQ(rig.enabledSamples(t), 300);
  const LineRenderer& line = *t.lineRenderer;
  ASSERT_EQ(line.positionCount(), 299);
  EXPECT_EQ(line.points.front(), Vec3(899, 0, 0));  // slot 0, last written before the head moved on
  EXPECT_EQ(line.points.back(), Vec3(5, 0, 0));     // slot 2, the oldest sample left
}

TEST(TrailEmission, ChannelModeHeightAndMasterSwitch) {
  struct Case {
    const char* what;
    Mode mode;
    float trails, throttle;
    float height;  // m, added to the aircraft's world height of 500
    bool enabled;
    bool emits;
  } const cases[] = {
      {"trails channel at 0.1 exactly", Mode::standard, 0.1f, 1.0f, 0, true, false},
      {"trails channel at 0.11", Mode::standard, 0.11f, 0.0f, 0, true, true},
      {"standard ignores the throttle", Mode::standard, 0.0f, 1.0f, 0, true, false},
      {"throttle mode ignores the trails channel", Mode::throttle, 0.0f, 0.5f, 0, true, true},
      {"throttle at 0.1 exactly", Mode::throttle, 1.0f, 0.1f, 0, true, false},
      {"just below the height limit", Mode::standard, 1.0f, 0.0f, 79499.0f, true, true},
      {"at the height limit", Mode::standard, 1.0f, 0.0f, 79500.0f, true, false},
      {"master switch off", Mode::standard, 1.0f, 1.0f, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    TrailRig rig(engine);
    GTrail* trail = child(rig.root, "smoke", Vec3(1, 2, 3))->addComponent<GTrail>();
    trail->mode = c.mode;
    trail->trailEnabled = c.enabled;
    rig.root->setPosition(Vec3(0, 500, 0));
    rig.setUp();
    rig.aircraft->inputTrails_output = c.trails;
    rig.aircraft->inputThrottle_output = c.throttle;
    rig.aircraft->height = c.height;
    rig.pass();
    const std::size_t head = static_cast<std::size_t>(trail->linePoint);
    EXPECT_EQ(trail->linePointsEnabled[head], c.emits);
    EXPECT_EQ(trail->linePoints[head], c.emits ? Vec3(1, 502, 3) : Vec3(0));
  }
}

TEST(TrailDrift, RibbonLeftBehindIsStillDrawnAndDriftsWithTheWind) {
  Engine engine;
  TrailRig rig(engine);
  steadyWind(engine, 5.0f);
  LabeledSurfaceTrailDesc& t = rig.smokeOn();
  GAircraft& a = *rig.aircraft;
  for (int p = 0; p < 30; ++p) {
    rig.root->setPosition(Vec3(static_cast<float>(p), 0, 0));
    rig.pass();
  }
  // The newest drawn sample (the slot before the head) was last written three
  // passes ago and drifted in that pass and in each one since.
  ASSERT_GT(t.lineRenderer->positionCount(), 1);
  expectNear(t.lineRenderer->points[0], Vec3(26, 0, 4 * 5.0f * kStep));

  a.inputTrails_output = 0.0f;
  rig.pass();
  const int samples = rig.enabledSamples(t);
  EXPECT_EQ(samples, 10);
  ASSERT_EQ(t.lineRenderer->positionCount(), samples - 1);  // drawn from the newest; the oldest left off
  const std::vector<Vec3> before = t.lineRenderer->points;
  rig.pass(4);
  ASSERT_EQ(t.lineRenderer->positionCount(), samples - 1);
  for (std::size_t i = 0; i < before.size(); ++i) expectNear(t.lineRenderer->points[i], before[i] + Vec3(0, 0, 4 * 5.0f * kStep));
}

TEST(TrailWash, SamplesNearAWashingDriveAreBlownBackWithTheirOwnWashValue) {
  struct Case {
    const char* what;
    float driveOffsetX;  // world units from the trail node
    float radius;        // bladeWashRadiusTangent, m
    bool washEnabled;
    float push;          // expected push, in units of w × step length
  } const cases[] = {
      {"at the drive", 0.0f, 20.0f, true, 1.0f},
      {"half the reach away", 10.0f, 20.0f, true, 0.25f},
      {"beyond the reach", 20.5f, 20.0f, true, 0.0f},
      {"a drive with no reach", 0.0f, 0.0f, true, 0.0f},
      {"wash switched off", 0.0f, 20.0f, false, 0.0f},
  };
  const float w = 30.0f;  // m/s
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    TrailRig rig(engine);
    child(rig.root, "smoke_trail_", Vec3(0, 0, 2));
    child(rig.root, "prop_engine_", Vec3(c.driveOffsetX, 0, 2));
    rig.setUp();
    GAircraft& a = *rig.aircraft;
    ASSERT_EQ(a.labeled_surfacedrives_count, 1);
    LabeledSurfaceDriveDesc& drive = *a.labeled_surfacedrives[0];
    drive.bladeWashSpeed = w;
    drive.bladeWashRadiusTangent = c.radius;
    drive.bladeWashEnabled = c.washEnabled;
    a.inputTrails_output = 1.0f;
    a.kineticsPropwash_internal = 0.75f;  // the drives' value of this step

    rig.pass(4);  // slot 1 sampled at passes 0..2, pushed once as the head moves on at pass 3
    const Vec3 sample = rig.trail().linePoints[1];
    ASSERT_TRUE(std::isfinite(sample.z));
    expectNear(sample, Vec3(0, 0, 2 - c.push * w * kStep));
    expectNear(rig.trail().linePoints[2], Vec3(0, 0, 2));  // the head is never pushed
    EXPECT_FLOAT_EQ(a.trailsPropwash_internal, c.push > 0 ? w : 0.0f);
    EXPECT_FLOAT_EQ(a.kineticsPropwash_internal, 0.75f);
  }
}

TEST(TrailShift, PendingShiftsAddUpMoveAllButTheHeadAndAreSpentByThePass) {
  Engine engine;
  TrailRig rig(engine);
  rig.smokeOn();
  GAircraft& a = *rig.aircraft;
  rig.pass(4);  // slot 1 done at the origin, head in slot 2
  EXPECT_TRUE(a.addTrails(Vec3(1, 0, 0)));
  EXPECT_TRUE(a.addTrails(Vec3(0, 2, 0)));
  EXPECT_EQ(a.addTrails_value, Vec3(1, 2, 0));
  rig.pass();
  EXPECT_EQ(rig.trail().linePoints[1], Vec3(1, 2, 0));
  EXPECT_EQ(rig.trail().linePoints[2], Vec3(0));
  EXPECT_EQ(a.addTrails_value, Vec3(0));
  rig.pass();
  EXPECT_EQ(rig.trail().linePoints[1], Vec3(1, 2, 0));
}

TEST(TrailPass, InTheFixedStepSmokeIsOnFromTheStartAndTheToggleKeyStopsIt) {
  Engine engine;
  TrailRig rig(engine);
  child(rig.root, "smoke_trail_", Vec3(0, 0, -3));
  rig.root->setPosition(Vec3(0, 500, 0));
  rig.setUp();
  rig.body->setVelocity(Vec3(0, 0, 40));
  engine.stepFixed(60);
  LabeledSurfaceTrailDesc& t = rig.trail();
  const LineRenderer& line = *t.lineRenderer;
  ASSERT_GT(line.positionCount(), 10);
  // Flying at 40 world units/s, samples three steps apart lie 40 × 3 × 0.02 = 2.4 apart.
  EXPECT_NEAR(distance(line.points[1], line.points[2]), 2.4f, 0.05f);
  EXPECT_GT(line.points[0].z, line.points[5].z);  // newest first

  engine.input().setKey("z", true);
  engine.stepFixed(1);
  engine.input().setKey("z", false);
  engine.stepFixed(200);  // the channel eases down below 0.1
  EXPECT_LE(rig.aircraft->inputTrails_output, 0.1f);
  const int left = rig.enabledSamples(t);
  EXPECT_GT(left, 10);
  engine.stepFixed(30);
  EXPECT_EQ(rig.enabledSamples(t), left);  // nothing new: the ribbon only drifts on
  EXPECT_EQ(line.positionCount(), left - 1);
}

TEST(TrailPass, AllocatesNothingWhileSamplingWrappingAndStopping) {
  Engine engine;
  TrailRig rig(engine);
  steadyWind(engine, 3.0f);
  child(rig.root, "left_trail_width:0.3_", Vec3(-4, 0, 0));
  child(rig.root, "right", Vec3(4, 0, 0))->addComponent<GTrail>();
  child(rig.root, "prop_engine_", Vec3(0, 0, 3));
  rig.setUp();
  GAircraft& a = *rig.aircraft;
  ASSERT_EQ(a.surfacetrails_count, 1);
  ASSERT_EQ(a.labeled_surfacetrails_count, 1);
  a.labeled_surfacedrives[0]->bladeWashSpeed = 20.0f;
  a.inputTrails_output = 1.0f;
  std::size_t allocations = 0;
  for (int p = 0; p < 1200; ++p) {
    rig.root->setPosition(Vec3(0, 100, static_cast<float>(p)));
    if (p == 1000) a.inputTrails_output = 0.0f;
    testing::ScopedAllocationCounter counter;
    a.ProcessTrails();
    allocations += counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_GT(rig.trail().lineRenderer->positionCount(), 200);  // the pass really drew
}

}  // namespace
}  // namespace wh
