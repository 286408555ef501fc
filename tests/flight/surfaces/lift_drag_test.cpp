// The lift-and-drag stage on single elements: the worked panel, shapes and
// faces, laminar analysis and stall, ground effect, propeller wash, limits,
// filters, force lines, the debug line, teleport steps and the Z key.
//
// Most cases set an element's air velocity through the filtered-position
// method: lastPosition = P − u·Δt, then one call of the stage.
#include "flight/surfaces/panel_rig.h"

#include "engine/core/Input.h"
#include "engine/render/LineRenderer.h"
#include "flight/drives/LabeledSurfaceDriveDesc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh::testing_flight {
namespace {

using Method = GAircraft::TSurfaceMethod;
using Ground = GAircraft::TGroundEffectType;

TEST(LiftDrag, WorkedPanelAtFiftyMetresPerSecond) {
  struct Case {
    const char* name;
    Vec3 air;
    Vec3 lift, drag;
    float total;  // m² of contributing faces
  };
  const Case cases[] = {
      {"level", {0, 0, 50}, {0, 1196, 0}, {0, 0, 0}, 0.8f},
      {"1 m/s descent", {0, -1, 50}, {0, 1196, 0}, {0, 35.88f, 0}, 0.8f + 6.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p;
    p.rig.setUp();
    p.run(c.air);
    EXPECT_NEAR(p.aircraft().airdensity, 1.196f, 1e-5f);
    EXPECT_NEAR(p.aircraft().kdrag, 5.98f, 1e-4f);
    EXPECT_NEAR(p.aircraft().klift, 5.98f, 1e-4f);
    expectVec(p.surface().lift, c.lift, 0.05f);
    expectVec(p.surface().drag, c.drag, 0.01f);
    EXPECT_NEAR(p.aircraft().total_surfaces, c.total, 1e-5f);
    EXPECT_FLOAT_EQ(p.aircraft().stall, 0.0f);
  }
}

TEST(LiftDrag, ComponentSurfacesAreComputedLikeLabeledOnes) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalDebugNodes = false;
  Node* wing = child(rig.root, "wing", Vec3(0), kPanel);
  GSurface* surface = wing->addComponent<GSurface>();
  rig.setUp();
  ASSERT_EQ(rig.aircraft->surfaces_count, 1);
  surface->lastPosition = wing->position() - Vec3(0, -1, 50) * engine.time().fixedDeltaTime;
  rig.aircraft->ProcessLiftnDrag();
  expectVec(surface->lift, {0, 1196, 0}, 0.05f);
  expectVec(surface->drag, {0, 35.88f, 0}, 0.01f);
}

TEST(LiftDrag, ShapesAndFacesOfTheEdgeCases) {
  const float baseLift = 50.0f * 50.0f * 0.8f * 0.1f * 5.98f;
  const float baseDrag = 1.0f * 6.0f * 5.98f;
  struct Case {
    const char* name;
    Vec3 size;
    Vec3 air;
    float lift, drag;  // along the element's up axis
  };
  const Case cases[] = {
      {"wing_surface_", kPanel, {0, 0, 0}, 0.0f, 0.0f},
      {"wing_surface_shape:naca_", kPanel, {0, -1, 50}, 0.0f, baseDrag * 1.15f},
      {"tail_surface_shapezNegative:custom_coefficientYLiftWhenZNegativeFlow:0.5_", kPanel, {0, 0, 50},
       5.0f * baseLift, 0.0f},
      {"cube_surface_", Vec3(1), {3, -4, 50}, 0.0f, 0.0f},
      // Explicit faces stay on with a tie: Y− meets the 4 m/s descent.
      // (Forward-flow lift needs Y+, so there is none.)
      {"cube_surface_surfaceEnableYNegative:true_", Vec3(1), {0, -4, 50}, 0.0f, 16 * 5.98f},
      // Not thin: every face; the forward face's drag (last in order) replaces the Y one.
      {"box_surface_surfaceEnableThin:false_", kPanel, {0, -1, 50}, baseLift, -2500 * 0.8f * 5.98f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p(c.name, c.size);
    p.rig.setUp();
    p.run(c.air);
    const LabeledSurfaceDesc& s = p.surface();
    EXPECT_NEAR(s.lift.y, c.lift, std::fabs(c.lift) * 1e-5f + 1e-3f);
    if (c.drag >= 0.0f) {
      EXPECT_NEAR(s.drag.y, c.drag, std::fabs(c.drag) * 1e-5f + 1e-3f);
    } else {
      EXPECT_NEAR(s.drag.z, c.drag, std::fabs(c.drag) * 1e-5f);
      EXPECT_FLOAT_EQ(s.drag.y, 0.0f);
    }
  }
}

TEST(LiftDrag, AirDensityFallsWithHeight) {
  Panel p("wing_surface_", kPanel, Vec3(0, 2000, 0));
  p.rig.setUp();
  p.aircraft().height = 4000.0f;  // scene origin at 4 km: the element flies at 6 km
  p.run({0, 0, 50});
  const float rho = 1.196f * std::pow(0.00055f, 0.1f);
  EXPECT_NEAR(p.aircraft().airdensity, rho, 1e-5f);
  EXPECT_NEAR(p.aircraft().kdrag, 0.5f * rho * 10.0f, 1e-4f);
  // At 2 km the float position carries ~1e-4 m, so the velocity from positions is good to ~0.05 %.
  EXPECT_NEAR(p.surface().lift.y, 2500.0f * 0.8f * 0.1f * 0.5f * rho * 10.0f, 0.5f);
}

// Flow at an angle θ to the chord (Z axis) with _laminarflowz_: the Z axis is
// analysed and the forward-flow lift fades between 15° and 35°.
TEST(LiftDrag, LaminarFactorsAndStall) {
  struct Case {
    float degrees;
    float factor;
    bool stalled;
  };
  const Case cases[] = {
      {10.0f, 1.0f, false},
      {15.0f, 1.0f, false},
      {25.0f, 1.0f - std::pow(0.5f, 1.65f), false},  // ≈ 0.68
      {32.0f, 1.0f - std::pow(17.0f / 20.0f, 1.65f), false},
      {34.0f, 1.0f - std::pow(19.0f / 20.0f, 1.65f), true},
      {35.0f, 0.0f, true},
      {60.0f, 0.0f, true},
  };
  const float speed = 40.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const float th = c.degrees * kDeg2Rad;
    const Vec3 air(0, -speed * std::sin(th), speed * std::cos(th));
    Panel p("wing_surface_laminarflowz_");
    p.rig.setUp();
    p.run(air);
    const float z = air.z;
    const float liftAtFactor1 = z * z * 0.8f * 0.1f * p.aircraft().klift;
    EXPECT_NEAR(p.surface().lift.y / liftAtFactor1, c.factor, 2e-3f);
    // Only the Z axis is analysed: its 0.8 m² of forward-flow lift.
    EXPECT_NEAR(p.aircraft().analysis_surfaces, 0.8f, 1e-5f);
    EXPECT_NEAR(p.aircraft().laminar_surfaces, 0.8f * c.factor, 2e-3f);
    EXPECT_FLOAT_EQ(p.aircraft().stall, c.stalled ? 1.0f : 0.0f);
  }
}

TEST(LiftDrag, SlowFlowNeverStallsAndLaminarOffAnalysesNothing) {
  Panel slow("wing_surface_laminarflowz_");
  slow.rig.setUp();
  slow.run({0, -4, 4});  // 45°, but only 4 m/s along the chord
  EXPECT_FLOAT_EQ(slow.aircraft().stall, 0.0f);
  EXPECT_FLOAT_EQ(slow.surface().lift.y, 0.0f);

  Panel off("wing_surface_laminarflowz_");
  off.rig.setUp();
  off.aircraft().globalAnalysisLaminarEnabled = false;
  off.run({0, -40, 40});
  EXPECT_FLOAT_EQ(off.aircraft().analysis_surfaces, 0.0f);
  EXPECT_FLOAT_EQ(off.aircraft().stall, 0.0f);
  EXPECT_NEAR(off.surface().lift.y, 1600.0f * 0.8f * 0.1f * off.aircraft().klift, 0.05f);
}

TEST(LiftDrag, EqualLaminarAndTurbulentLimitsSwitchSharply) {
  for (float degrees : {20.0f, 24.5f, 25.5f, 30.0f}) {
    SCOPED_TRACE(degrees);
    Panel p("wing_surface_laminarflowz_");
    p.rig.setUp();
    p.aircraft().globalDefaultLaminarLimitAngle = 25.0f;
    p.aircraft().globalDefaultTurbulentLimitAngle = 25.0f;
    const float th = degrees * kDeg2Rad;
    p.run({0, -40 * std::sin(th), 40 * std::cos(th)});
    const float lift = p.surface().lift.y;
    ASSERT_TRUE(std::isfinite(lift));
    if (degrees > 25.0f)
      EXPECT_FLOAT_EQ(lift, 0.0f);
    else
      EXPECT_GT(lift, 0.0f);
  }
}

// An element below a root that sits above a ground box whose top is at y = 0.
struct GroundCase {
  const char* name;
  Ground type;
  Method method;
  float h;  // element height above the ground, m
  float factor;
};

class GroundEffect : public ::testing::TestWithParam<GroundCase> {};

TEST_P(GroundEffect, LiftFactor) {
  const GroundCase& c = GetParam();
  const float rootHeight = 5.0f;
  Panel p("wing_surface_", kPanel, Vec3(0, rootHeight, 0), Vec3(0, c.h - rootHeight, 0));
  Node* ground = p.engine.createNode("ground");
  ground->setLayer(8);
  ground->setPosition(Vec3(0, -0.5f, 0));
  ground->addComponent<BoxCollider>()->size = Vec3(200, 1, 200);
  p.rig.setUp();
  p.engine.stepFixed(1);  // the world takes in the ground and the body's pose
  p.aircraft().kineticsGroundEffect = c.type;
  p.aircraft().kineticsSurfaceMethod = c.method;
  p.run({0, 0, 50});
  EXPECT_NEAR(p.aircraft().distanceToGround, rootHeight - 0.01f, 1e-3f);
  EXPECT_NEAR(p.aircraft().yPositionOfGround, 0.0f, 1e-4f);
  const float base = 2500.0f * 0.8f * 0.1f * p.aircraft().klift;
  EXPECT_NEAR(p.surface().lift.y / base, c.factor, 1e-3f);
}

const Method kWash = Method::deltaFilteredWithPropwash;
INSTANTIATE_TEST_SUITE_P(
    LiftDrag, GroundEffect,
    ::testing::Values(GroundCase{"soft2_at_ground", Ground::airplanesoft2, kWash, 0.0f, 10.0f},
                      GroundCase{"soft2_at_1m", Ground::airplanesoft2, kWash, 1.0f, 10.0f * std::pow(1000.0f, -0.1f)},
                      GroundCase{"soft2_at_10m", Ground::airplanesoft2, kWash, 10.0f, 1.0f},
                      GroundCase{"helicoptersoft_at_1m", Ground::helicoptersoft, kWash, 1.0f,
                                 10.0f * std::pow(1000.0f, -0.1f)},
                      GroundCase{"soft_at_5cm", Ground::airplanesoft, kWash, 0.05f, 2.0f},
                      GroundCase{"soft_at_50cm", Ground::airplanesoft, kWash, 0.5f, 1.0f},
                      GroundCase{"soft_at_ground_is_limited", Ground::airplanesoft, kWash, 0.0f, 10.0f},
                      GroundCase{"none", Ground::none, kWash, 0.0f, 1.0f},
                      GroundCase{"airplane", Ground::airplane, kWash, 0.0f, 1.0f},
                      GroundCase{"helicopter", Ground::helicopter, kWash, 0.0f, 1.0f},
                      GroundCase{"hovercraft", Ground::hovercraft, kWash, 0.0f, 1.0f},
                      GroundCase{"soft2_without_wash_method", Ground::airplanesoft2, Method::deltaFiltered, 0.0f,
                                 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LiftDrag, GroundProbeHonoursTheLayerMaskAndTheProbeReach) {
  struct Case {
    const char* name;
    int groundLayer;
    float rootHeight;
    float distance;
    float factor;
  };
  const Case cases[] = {
      {"layer 0 is not probed", 0, 5.0f, 1000000000.0f, 1.0f},
      {"layer 4 is not probed", 4, 5.0f, 1000000000.0f, 1.0f},
      {"beyond the probe's reach", 8, 30.0f, 29.99f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p("wing_surface_", kPanel, Vec3(0, c.rootHeight, 0), Vec3(0, -c.rootHeight, 0));
    Node* ground = p.engine.createNode("ground");
    ground->setLayer(c.groundLayer);
    ground->setPosition(Vec3(0, -0.5f, 0));
    ground->addComponent<BoxCollider>()->size = Vec3(200, 1, 200);
    p.rig.setUp();
    p.engine.stepFixed(1);
    p.aircraft().kineticsGroundEffect = Ground::airplanesoft2;
    p.run({0, 0, 50});
    EXPECT_NEAR(p.aircraft().distanceToGround, c.distance, 1e-2f);
    EXPECT_NEAR(p.surface().lift.y / (2500.0f * 0.8f * 0.1f * p.aircraft().klift), c.factor, 1e-4f);
  }
}

TEST(LiftDrag, DegenerateGroundEffectSettingsStayFinite) {
  Panel p("wing_surface_", kPanel, Vec3(0, 5, 0), Vec3(0, -5, 0));
  Node* ground = p.engine.createNode("ground");
  ground->setLayer(8);
  ground->setPosition(Vec3(0, -0.5f, 0));
  ground->addComponent<BoxCollider>()->size = Vec3(200, 1, 200);
  p.rig.setUp();
  p.engine.stepFixed(1);  // the world takes in the ground and the body's pose
  p.aircraft().kineticsGroundEffect = Ground::airplanesoft2;
  p.aircraft().kineticsGroundEffectCoeficientDistance = 0.0f;  // −h/0 at h = 0
  p.run({0, 0, 50});
  const float base = 2500.0f * 0.8f * 0.1f * p.aircraft().klift;
  EXPECT_NEAR(p.surface().lift.y / base, 10.0f, 1e-3f);
  p.aircraft().kineticsGroundEffectCoeficient = 0.0f;
  p.aircraft().kineticsGroundEffectMaxValue = 0.0f;  // 0/0 base
  p.run({0, 0, 50});
  EXPECT_TRUE(isFinite(p.surface().lift));
}

TEST(LiftDrag, PropellerWashOfLabeledDrives) {
  struct Case {
    const char* name;
    Method method;
    float washLimit;
    float expectedWash;  // of the element, world units/s
  };
  // The element sits 2 m behind the drive: s = 0.1·2² = 0.4, s·limit = 0.1 → full share.
  const float full = 1.05f * 20.0f * 0.18f;
  const Case cases[] = {
      {"wash method", Method::deltaFilteredWithPropwash, 0.25f, full},
      {"body method with wash", Method::bodyPointVelocityWithPropwash, 0.25f, full},
      {"method without wash", Method::deltaFiltered, 0.25f, full},
      // A wide limit: s·limit = 4 → a quarter share.
      {"share limited", Method::deltaFilteredWithPropwash, 10.0f, full / 4.0f},
      // A zero limit would divide by zero; the bounded form gives the full share.
      {"zero limit", Method::deltaFilteredWithPropwash, 0.0f, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p("wing_surface_wash:0.5_");
    child(p.rig.root, "prop_engine_", Vec3(0, 0, 2));
    p.rig.setUp();
    ASSERT_EQ(p.aircraft().labeled_surfacedrives_count, 1);
    p.aircraft().labeled_surfacedrives[0]->bladeWashSpeed = 20.0f;
    p.aircraft().kineticsSurfaceMethod = c.method;
    p.aircraft().kineticsPropwashLimit = c.washLimit;
    p.run({0, 0, 0});  // the element is at rest in still air
    EXPECT_NEAR(p.aircraft().kineticsPropwash_internal, c.expectedWash, 1e-4f);
    EXPECT_FLOAT_EQ(p.aircraft().kineticsPropwashFactor_internal, 0.5f);
    const bool blows = c.method != Method::deltaFiltered;
    const float z = blows ? 0.5f * c.expectedWash : 0.0f;
    EXPECT_NEAR(p.surface().lift.y, z * z * 0.8f * 0.1f * p.aircraft().klift, 1e-3f);
  }
}

TEST(LiftDrag, WashFadesAheadOfTheDriveAndStopsWhenDisabled) {
  Panel p("wing_surface_");
  Node* prop = child(p.rig.root, "prop_engine_", Vec3(0, 0, 2));
  p.rig.setUp();
  LabeledSurfaceDriveDesc* drive = p.aircraft().labeled_surfacedrives[0];
  drive->bladeWashSpeed = 20.0f;
  // Ahead of the drive (z > 0 in its frame) the sixth power takes over; 2 m ahead: s = 64.
  prop->setLocalPosition(Vec3(0, 0, -2));
  p.run({0, 0, 0});
  EXPECT_NEAR(p.aircraft().kineticsPropwash_internal, 1.05f * 20 * 0.18f / (64 * 0.25f), 1e-5f);
  drive->bladeWashEnabled = false;
  p.run({0, 0, 0});
  EXPECT_FLOAT_EQ(p.aircraft().kineticsPropwash_internal, 0.0f);
}

TEST(LiftDrag, BodyPointVelocityMethodsUseTheRigidBody) {
  Panel p;
  p.rig.setUp();
  p.rig.body->setVelocity(Vec3(0, 0, 50));
  p.aircraft().kineticsSurfaceMethod = Method::bodyPointVelocity;
  p.surface().lastPosition = p.node->position();  // no position change: only the body counts
  p.aircraft().ProcessLiftnDrag();
  EXPECT_NEAR(p.surface().lift.y, 1196.0f, 0.05f);
}

TEST(LiftDrag, ApparentWindAndShakeEnterTheAirVelocity) {
  Panel p;
  p.rig.setUp();
  GWindState& shared = GWindBasic::shared();
  shared.globalWindSpeed = Vec3(0, 0, -30);
  Node* windNode = p.engine.createNode("wind");
  shared.windManager = windNode->addComponent<GWindBasic>();
  p.run({0, 0, 20});  // 20 m/s over ground into a 30 m/s head wind
  const float expected = 2500.0f * 0.8f * 0.1f * 5.98f;
  EXPECT_NEAR(p.aircraft().neg_windspeed.z, 30.0f, 1e-4f);
  EXPECT_NEAR(p.surface().lift.y, expected, 0.05f);
}

TEST(LiftDrag, FiltersLimitsAndTheRunningMaximum) {
  Panel p;
  p.rig.setUp();
  GAircraft& a = p.aircraft();
  a.kineticsLiftFilter = 0.25f;
  a.kineticsDragFilter = 0.5f;
  p.run({0, -1, 50});
  EXPECT_NEAR(p.surface().lift.y, 0.25f * 1196.0f, 0.02f);
  EXPECT_NEAR(p.surface().drag.y, 0.5f * 35.88f, 0.01f);
  EXPECT_NEAR(a.max_magnitude_running, 1196.0f, 0.05f);
  EXPECT_NEAR(a.max_magnitude, 0.999f + 1196.0f * 0.001f, 1e-3f);

  // A filtered reference position: half the new position, so half the air speed.
  a.kineticsLiftFilter = a.kineticsDragFilter = 1.0f;
  a.kineticsSurfaceDeltaFilter = 0.5f;
  p.run({0, 0, 50});
  EXPECT_NEAR(p.surface().lift.y, 1196.0f / 4.0f, 0.02f);
  a.kineticsSurfaceDeltaFilter = 0.0f;

  // Limits act only while forces are active and applied.
  a.kineticsLiftFilter = a.kineticsDragFilter = 1.0f;
  a.kineticsLiftForceByMassUnitLimit = 0.5f;  // 500 N for the 1000 kg rig
  a.kineticsDragForceByMassUnitLimit = 0.01f;
  p.run({0, -1, 50});
  EXPECT_NEAR(p.surface().lift.y, 1196.0f, 0.05f);
  a.simulationForcesActive = true;
  p.run({0, -1, 50});
  EXPECT_NEAR(p.surface().lift.y, 500.0f, 1e-3f);
  EXPECT_NEAR(p.surface().drag.y, 10.0f, 1e-4f);
  a.kineticsFiltersEnabled = false;
  p.run({0, -1, 50});
  EXPECT_NEAR(p.surface().lift.y, 1196.0f, 0.05f);
  // The running maximum never falls; the line scale only drifts toward it.
  p.run({0, 0, 5});
  EXPECT_NEAR(a.max_magnitude_running, 1196.0f, 0.05f);
}

TEST(LiftDrag, ForceLinePointsColoursAndWidths) {
  Panel p("wing_surface_laminarflowz_");
  p.rig.setUp();
  GAircraft& a = p.aircraft();
  LineRenderer* line = p.surface().lineRenderer;
  ASSERT_NE(line, nullptr);
  const float scale = a.max_magnitude;  // the stage rescales after drawing
  p.run({0, -1, 50});
  ASSERT_EQ(line->positionCount(), 2);
  const Vec3 P = p.node->position();
  expectVec(line->getPosition(0), P, 1e-6f);
  const Vec3 tip = P + (p.surface().drag + p.surface().lift) / scale * 3.0f;
  expectVec(line->getPosition(1), tip, 1e-4f);
  EXPECT_EQ(line->material, a.tmp_lineRenderer_material);
  EXPECT_FLOAT_EQ(line->startWidth, 0.1f);
  EXPECT_FLOAT_EQ(line->endWidth, 0.0f);
  // The thin axis is Y: green while its flow is laminar …
  EXPECT_EQ(line->startColor, Vec4(0.2f, 0.9f, 0.2f, 0.25f));
  EXPECT_EQ(line->endColor, Vec4(0.2f, 0.9f, 0.2f, 0.25f));
  // … the stall colour when the Y axis itself is analysed and turbulent.
  Panel q("wing_surface_laminarflowy_");
  q.rig.setUp();
  q.run({0, -10, 50});
  EXPECT_EQ(q.surface().lineRenderer->startColor, Vec4(1.0f, 1.0f, 0.6f, 0.25f));
  // Lines off: nothing is written.
  a.globalRenderForceVectors = false;
  line->setPositionCount(0);
  p.run({0, -1, 50});
  EXPECT_EQ(line->positionCount(), 0);
}

TEST(LiftDrag, DebugLineOfMarkedElements) {
  Panel p("wing_surface_debug_");
  p.rig.setUp();
  LogCapture capture;
  p.run({0, -1, 50});
  const auto lines = capture.texts(LogLevel::Info);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("surf name(wing_surface_debug_) flags(000100-000000100000) speed(", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(") turbulence(1, 1, 1) drag-n-lift(0, 35.8"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(" shape-lift(0, 119"), std::string::npos) << lines[0];
  p.aircraft().globalDebugMore = false;
  p.run({0, -1, 50});
  EXPECT_EQ(capture.texts(LogLevel::Info).size(), 1u);
}

TEST(LiftDrag, TeleportStepProducesNoForce) {
  Panel p;
  p.rig.setUp();
  GAircraft& a = p.aircraft();
  p.rig.root->setPosition(Vec3(100, 50, 0));  // a jump that would read as a huge speed
  a.speed_lastPosition = Vec3(0);
  GAircraft::GAircraftDropPointVelocity() = true;
  p.run({0, -1, 50});
  EXPECT_EQ(p.surface().lift, Vec3(0));
  EXPECT_EQ(p.surface().drag, Vec3(0));
  EXPECT_EQ(p.surface().lastPosition, p.node->position());
  EXPECT_EQ(a.speed_lastPosition, p.rig.root->position());
  EXPECT_FLOAT_EQ(a.total_surfaces, 0.0f);
}

// Through the fixed step and the physics world: the forces reach the body,
// the key "z" suspends them, a placement step applies none.
TEST(LiftDrag, SecondPassAppliesForcesUnlessZIsHeld) {
  Panel p;
  p.rig.setUp();
  p.rig.body->setVelocity(Vec3(0, 0, 50));
  p.engine.stepFixed(2);  // first frames: one step without forces
  auto verticalGain = [&] {
    const float before = p.rig.body->velocity().y;
    p.engine.stepFixed(1);
    return p.rig.body->velocity().y - before;
  };
  const float dt = p.engine.time().fixedDeltaTime;
  EXPECT_NEAR(verticalGain(), 1196.0f / 1000.0f * dt, 2e-3f);
  p.engine.input().setKey("z", true);
  EXPECT_NEAR(verticalGain(), 0.0f, 1e-6f);
  p.engine.input().setKey("z", false);
  EXPECT_GT(verticalGain(), 0.01f);
  p.aircraft().placeAt(Vec3(0, 10, 0), Vec3(0), true, 50.0f);
  EXPECT_NEAR(verticalGain(), 0.0f, 1e-6f);
  EXPECT_EQ(p.surface().lift, Vec3(0));
}

TEST(LiftDrag, StageAllocatesNothingInTheSteadyState) {
  Panel p("wing_surface_laminarflowz_");
  child(p.rig.root, "tail_surface_", Vec3(0, 0, -4), Vec3(2, 0.1f, 0.8f));
  child(p.rig.root, "prop_engine_", Vec3(0, 0, 2));
  p.rig.setUp();
  p.rig.body->setVelocity(Vec3(0, -3, 50));
  p.aircraft().labeled_surfacedrives[0]->bladeWashSpeed = 20.0f;
  p.engine.stepFixed(3);
  EXPECT_EQ(stageAllocations(p, 50), 0u);
}

}  // namespace
}  // namespace wh::testing_flight
