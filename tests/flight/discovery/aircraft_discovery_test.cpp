// Node discovery: the tag grammar of surface and pivot names, the walk (depth
// limit, inactive subtrees), capacities, sizes, camera order, centre of mass,
// trails and the discovery log, word for word.
#include "flight/aircraft_rig.h"

#include "engine/core/SceneFile.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "flight/aircraft/GCenter.h"
#include "flight/pivots/GPivot.h"
#include "flight/surfaces/GSurface.h"
#include "flight/pivots/LabeledSurfacePivotDesc.h"
#include "flight/drives/GDrive.h"
#include "flight/trails/GTrail.h"
#include "flight/gear/GLandingGear.h"
#include "flight/wind/GWindBasic.h"

#include <gtest/gtest.h>

#include <functional>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using testing_flight::child;
using testing_flight::InfoLines;
using Shape = GSurface::TSurfaceShapeType;
using Behaviour = GSurface::TSurfaceBehaviourType;
using Source = GPivot::TAxisSource;
using Axis = GPivot::TAxisOrientation;

// Ends in a slash because loadAircraft appends the bare file name directly to it.
const std::string kAircraftData = std::string(WINDHOP_TEST_DATA_DIR) + "/aircraft/";

// Loads a scene file, hands its first root to the active scene and runs one frame of zero length,
// which lets the aircraft do its discovery without advancing time. A load that fails or yields no
// root returns null, so callers assert on the pointer before using it.
GAircraft* loadAircraft(Engine& engine, const std::string& file) {
  engine.system<PhysicsWorld>();
  SceneFileResult r = SceneFile::load(kAircraftData + file, &engine);
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot stand
  // in a function that returns a pointer. The failure is recorded here and the next line leaves
  // the function.
  EXPECT_TRUE(r.ok()) << r.error;
  if (!r.ok() || r.roots.empty()) return nullptr;
  Node* root = engine.activeScene().adopt(std::move(r.roots.front()));
  engine.frame(0.0f);
  return root->getComponent<GAircraft>();
}

// Adds the twelve lift coefficients: for each of the three lift axes, flow along the other two
// axes in both directions. One number then shows whether nolift cleared the whole set. The sum
// would not be 0 if a single default of 0.1 were left over.
float sumOfLift(const GSurfaceSettings& s) {
  return s.coefficientXLiftWhenYPositiveFlow + s.coefficientXLiftWhenYNegativeFlow +
         s.coefficientXLiftWhenZPositiveFlow + s.coefficientXLiftWhenZNegativeFlow +
         s.coefficientYLiftWhenXPositiveFlow + s.coefficientYLiftWhenXNegativeFlow +
         s.coefficientYLiftWhenZPositiveFlow + s.coefficientYLiftWhenZNegativeFlow +
         s.coefficientZLiftWhenXPositiveFlow + s.coefficientZLiftWhenXNegativeFlow +
         s.coefficientZLiftWhenYPositiveFlow + s.coefficientZLiftWhenYNegativeFlow;
}

// Pins the text and order of the discovery log. Each node gives a "has" line, followed by its
// settings in deeper indentation. An id appears twice, first as written (Flap1) and then as stored
// in lower case (flap1), and a surface gets its shape line even when the name has no shape tag.
TEST(Discovery, DiscoveryLogIsWordForWord) {
  Engine engine;
  // The capture has to exist before the aircraft is loaded, since discovery runs inside
  // loadAircraft and writes its lines there.
  InfoLines log;
  GAircraft* a = loadAircraft(engine, "discovery_small.json");
  ASSERT_NE(a, nullptr);
  const std::string elev = "Elev_pivot_axis1:elevator_axis1min:-20_axis1max:20_";
  const std::string wing = "Wing_surface_id:Flap1_wash:0.5_";
  const std::string defaults = " shape is [x+default, x-default, y+default, y-default, z+default, z-default]";
  const std::vector<std::string> expected = {
      "GAircraft: looking for the airplane parts...",
      wing + " has <Labeled>Surface",
      "  " + wing + " id is [Flap1]",
      "    " + wing + " id is [flap1]",
      "  " + wing + defaults,
      "    " + wing + " wash is [0.5]",
      elev + " has <Labeled>Pivot",
      "    " + elev + " axis1 is [elevator]",
      "    " + elev + " axis1min is [-20]",
      "    " + elev + " axis1max is [20]",
      "Tail_surface_ has <Labeled>Surface",
      "  Tail_surface_" + defaults,
      "Prop_engine_ has <Labeled>Drive",
      "CamB_camera_ has <Labeled>CameraPosition",
      "Smoke_trail_width:0.3_ has <Labeled>Surface",
      "    Smoke_trail_width:0.3_ width is [0.3]",
      "GAircraft: found 2 surfaces, 1 pivots and 1 drives.",
  };
  // Compares the whole list, so an extra, missing or moved line fails too. The closing line counts
  // Wing and Tail as the 2 surfaces; the trail is left out of that count although its own line
  // says Surface.
  EXPECT_EQ(log.lines(), expected);

  EXPECT_EQ(a->labeled_surfaces[0]->id, "flap1");
  EXPECT_FLOAT_EQ(a->labeled_surfaces[0]->propWashFactor, 0.5f);
  EXPECT_EQ(a->labeled_surfacetrails_count, 1);
  EXPECT_FLOAT_EQ(a->labeled_surfacetrails[0]->startWidth, 0.3f);
  // The name gives only width:0.3, and that single key fills both ends of the trail. A separate
  // endWidth key overrides the far end, as TrailsOnlyWithLineRenderers shows.
  EXPECT_FLOAT_EQ(a->labeled_surfacetrails[0]->endWidth, 0.3f);
  EXPECT_EQ(a->labeled_surfacemisc_count, 1);
}

TEST(Discovery, LoggingOffWritesNothing) {
  Engine engine;
  AircraftRig rig(engine);
  child(rig.root, "Wing_surface_id:a_wash:0.5_");
  // Must be set before setUp, which runs discovery. The count checked at the end proves that
  // discovery did run and that the log is empty only because of this flag.
  rig.aircraft->globalDebugNodes = false;
  InfoLines log;
  rig.setUp();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(rig.aircraft->labeled_surfaces_count, 1);
}

// One row of the tag table: the node name to be parsed and the checks to run on the record that
// discovery makes from it.
struct SurfaceCase {
  const char* name;
  std::function<void(const LabeledSurfaceDesc&)> check;
};

// Runs each name through a complete discovery in its own engine, so no record or setting carries
// over between rows. Besides plain values, the rows cover a number that cannot be read (wash:x
// gives 0, not the default 1) and a short and a long key for the same field, where
// propWashFactor:0.25 prevails over wash:0.5.
TEST(Discovery, LabeledSurfaceTags) {
  const SurfaceCase cases[] = {
      {"x_surface_coefficientXDrag:0.3_",
       [](const LabeledSurfaceDesc& s) {
         // A key without a flow direction sets both directions of its axis. The Y and Z drag stay
         // at their default of 1.
         EXPECT_FLOAT_EQ(s.coefficientXDragWhenXPositiveFlow, 0.3f);
         EXPECT_FLOAT_EQ(s.coefficientXDragWhenXNegativeFlow, 0.3f);
         EXPECT_FLOAT_EQ(s.coefficientYDragWhenYPositiveFlow, 1.0f);
         EXPECT_FLOAT_EQ(s.coefficientZDragWhenZNegativeFlow, 1.0f);
       }},
      {"x_surface_nolift_coefficientYLiftWhenZNegativeFlow:0.2_",
       [](const LabeledSurfaceDesc& s) {
         EXPECT_FLOAT_EQ(s.coefficientYLiftWhenZNegativeFlow, 0.2f);
         // The explicit key survives nolift: eleven coefficients are 0 and one is 0.2, so the sum
         // is 0.2.
         EXPECT_FLOAT_EQ(sumOfLift(s), 0.2f);
       }},
      {"x_surface_nolift_", [](const LabeledSurfaceDesc& s) { EXPECT_FLOAT_EQ(sumOfLift(s), 0.0f); }},
      {"x_surface_shape:cube_shapex:plane_",
       [](const LabeledSurfaceDesc& s) {
         // The general shape key covers all six faces and shapex then replaces only the X pair,
         // leaving four cubes and two planes.
         EXPECT_EQ(s.shapeXPositive, Shape::plane);
         EXPECT_EQ(s.shapeXNegative, Shape::plane);
         EXPECT_EQ(s.shapeYPositive, Shape::cube);
         EXPECT_EQ(s.shapeYNegative, Shape::cube);
         EXPECT_EQ(s.shapeZPositive, Shape::cube);
         EXPECT_EQ(s.shapeZNegative, Shape::cube);
         EXPECT_EQ(s.shapeXPositiveParameter, "plane");
       }},
      {"x_surface_shapeZNegativeParameter:naca_",
       [](const LabeledSurfaceDesc& s) {
         EXPECT_EQ(s.shapeZNegative, Shape::naca_profile);
         EXPECT_EQ(s.shapeZPositive, Shape::default_shape);
       }},
      {"Flap_surface_id:Flap1_", [](const LabeledSurfaceDesc& s) { EXPECT_EQ(s.id, "flap1"); }},
      {"x_surface_laminarflowy_",
       [](const LabeledSurfaceDesc& s) {
         EXPECT_EQ(s.behaviourYPositive, Behaviour::laminar_analysis);
         EXPECT_EQ(s.behaviourYNegative, Behaviour::laminar_analysis);
         EXPECT_EQ(s.behaviourXPositive, Behaviour::parent_behaviour);
         EXPECT_EQ(s.behaviourZNegative, Behaviour::parent_behaviour);
       }},
      {"x_surface_laminarflow_",
       [](const LabeledSurfaceDesc& s) {
         EXPECT_EQ(s.behaviourXNegative, Behaviour::laminar_analysis);
         EXPECT_EQ(s.behaviourZPositive, Behaviour::laminar_analysis);
       }},
      {"x_surface_wash:0.5_exponent:3_debug_",
       [](const LabeledSurfaceDesc& s) {
         EXPECT_FLOAT_EQ(s.propWashFactor, 0.5f);
         EXPECT_FLOAT_EQ(s.coefficientExponent, 3.0f);
         EXPECT_TRUE(s.surfaceDebug);
       }},
      {"x_surface_wash:x_", [](const LabeledSurfaceDesc& s) { EXPECT_FLOAT_EQ(s.propWashFactor, 0.0f); }},
      {"x_surface_wash:0.5_propWashFactor:0.25_",
       [](const LabeledSurfaceDesc& s) { EXPECT_FLOAT_EQ(s.propWashFactor, 0.25f); }},
      {"x_surface_surfaceEnableThin:false_surfaceEnableXPositive:enabled_surfaceEnableZNegative:yes_",
       [](const LabeledSurfaceDesc& s) {
         // Flag values are words: "false" gives false and "enabled" gives true, while "yes" does
         // not switch a flag on.
         EXPECT_FALSE(s.surfaceEnableThin);
         EXPECT_TRUE(s.surfaceEnableXPositive);
         EXPECT_FALSE(s.surfaceEnableZNegative);
       }},
      {"x_surface_",
       [](const LabeledSurfaceDesc& s) {
         // Values of a surface that carries no settings. The other rows rely on them, for example
         // on the 0.1 lift that nolift has to clear.
         EXPECT_EQ(s.id, "");
         EXPECT_FLOAT_EQ(s.coefficientYLiftWhenZNegativeFlow, 0.1f);
         EXPECT_FLOAT_EQ(s.coefficientExponent, 2.0f);
         EXPECT_EQ(s.shapeXPositive, Shape::default_shape);
       }},
  };
  for (const SurfaceCase& c : cases) {
    // Adds the node name to every failure message inside this pass; without it a failed check
    // would not tell which row it came from.
    SCOPED_TRACE(c.name);
    Engine engine;
    AircraftRig rig(engine);
    Node* n = child(rig.root, c.name);
    rig.aircraft->globalDebugNodes = false;
    rig.setUp();
    // Guards the access to slot 0 below. A failed ASSERT returns from the whole test, so the
    // remaining rows are then not run.
    ASSERT_EQ(rig.aircraft->labeled_surfaces_count, 1);
    const LabeledSurfaceDesc& s = *rig.aircraft->labeled_surfaces[0];
    EXPECT_EQ(s.node, n);
    c.check(s);
  }
}

struct PivotCase {
  const char* name;
  std::function<void(const LabeledSurfacePivotDesc&)> check;
};

// Same scheme as LabeledSurfaceTags, for pivots. A pivot has three input channels, axis1 to axis3,
// each with its own source, angles and turns per unit, and one pair of limits for the pivot as a
// whole.
TEST(Discovery, LabeledPivotTags) {
  const PivotCase cases[] = {
      {"x_pivot_",
       [](const LabeledSurfacePivotDesc& p) {
         EXPECT_EQ(p.rotationPivotAxis, Axis::right);
         EXPECT_EQ(p.id, "");
         EXPECT_EQ(p.ch1Source, Source::none);
         EXPECT_EQ(p.ch1SourceName, "none");
         // Without min and max tags the limits lie so far out that they do not restrict ordinary
         // angles.
         EXPECT_FLOAT_EQ(p.limitMin, -1000000000.0f);
         EXPECT_FLOAT_EQ(p.limitMax, 1000000000.0f);
       }},
      {"aileron_pivot:fwd_up_", [](const LabeledSurfacePivotDesc& p) { EXPECT_EQ(p.rotationPivotAxis, Axis::up); }},
      {"prop_pivotfwd_", [](const LabeledSurfacePivotDesc& p) { EXPECT_EQ(p.rotationPivotAxis, Axis::forward); }},
      {"elev_pivot_axis1:elevator_axis1min:-20_axis1max:20_",
       [](const LabeledSurfacePivotDesc& p) {
         EXPECT_EQ(p.ch1Source, Source::elevator);
         EXPECT_EQ(p.ch1SourceName, "elevator");
         EXPECT_FLOAT_EQ(p.ch1PivotAngleWhenMin, -20.0f);
         EXPECT_FLOAT_EQ(p.ch1PivotAngleWhenMax, 20.0f);
         EXPECT_FLOAT_EQ(p.ch1PivotTurnsPerUnit, 1.0f);
         EXPECT_EQ(p.ch2Source, Source::none);
         EXPECT_EQ(p.ch3Source, Source::none);
         EXPECT_EQ(p.ch3SourceName, "none");
       }},
      {"gear_pivot_axis2:gears_axis2max:90_min:0_max:80_",
       [](const LabeledSurfacePivotDesc& p) {
         // The tag word "gears" selects the source named gearsdown. The plain min and max keys set
         // the pivot's limits and are kept apart from axis2max: the channel may ask for 90 while
         // the limit stays at 80.
         EXPECT_EQ(p.ch2Source, Source::gearsdown);
         EXPECT_FLOAT_EQ(p.ch2PivotAngleWhenMax, 90.0f);
         EXPECT_FLOAT_EQ(p.limitMin, 0.0f);
         EXPECT_FLOAT_EQ(p.limitMax, 80.0f);
       }},
      {"needle_pivot_axis3:Drive1_axis3mul:0.5_",
       [](const LabeledSurfacePivotDesc& p) {
         // A word that is not a built-in source, here the name of a drive, gives the source "any".
         // The name is kept in lower case as drive1, so whatever it is matched against must be in
         // lower case as well.
         EXPECT_EQ(p.ch3Source, Source::any);
         EXPECT_EQ(p.ch3SourceName, "drive1");
         EXPECT_FLOAT_EQ(p.ch3PivotTurnsPerUnit, 0.5f);
       }},
      {"flap_pivot_offsetup:10_rightoffset:5_offsetfwd:2_rotationAroundForwardOffset:3_",
       [](const LabeledSurfacePivotDesc& p) {
         // Both word orders are accepted, offsetup as well as rightoffset. The forward offset is
         // given twice and the long key's 3 prevails over offsetfwd:2.
         EXPECT_FLOAT_EQ(p.rotationAroundUpOffset, 10.0f);
         EXPECT_FLOAT_EQ(p.rotationAroundRightOffset, 5.0f);
         EXPECT_FLOAT_EQ(p.rotationAroundForwardOffset, 3.0f);
       }},
  };
  for (const PivotCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    AircraftRig rig(engine);
    Node* n = child(rig.root, c.name);
    rig.aircraft->globalDebugNodes = false;
    rig.setUp();
    ASSERT_EQ(rig.aircraft->labeled_surfacepivots_count, 1);
    EXPECT_EQ(rig.aircraft->labeled_surfacepivots[0]->node, n);
    c.check(*rig.aircraft->labeled_surfacepivots[0]);
  }
}

// With two axis words in one name both are logged, in the order forward, up. The pivot ends up
// with the last one, as the row for the same name in LabeledPivotTags checks.
TEST(Discovery, PivotAxisLogLines) {
  Engine engine;
  AircraftRig rig(engine);
  child(rig.root, "aileron_pivot:fwd_up_");
  InfoLines log;
  rig.setUp();
  const auto lines = log.lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1], "aileron_pivot:fwd_up_ has <Labeled>Pivot");
  EXPECT_EQ(lines[2], "  aileron_pivot:fwd_up_ axis_rotation is <forward>");
  EXPECT_EQ(lines[3], "  aileron_pivot:fwd_up_ axis_rotation is <up>");
}

TEST(Discovery, ExaminesElevenLevelsBelowTheRoot) {
  Engine engine;
  AircraftRig rig(engine);
  Node* n = rig.root;
  // Builds a chain, not siblings: n moves down to the new node each time, so level N lies N steps
  // below the root. Of the 12 tagged nodes the deepest must be missing, which makes level11 the
  // last record, at index 10.
  for (int level = 1; level <= 12; ++level) n = child(n, "level" + std::to_string(level) + "_surface_");
  rig.aircraft->globalDebugNodes = false;
  rig.setUp();
  ASSERT_EQ(rig.aircraft->labeled_surfaces_count, 11);
  EXPECT_EQ(rig.aircraft->labeled_surfaces[10]->node->name(), "level11_surface_");
}

// An inactive node hides its whole subtree from discovery, including children that are active
// themselves. Records follow the order of the scene tree: Folded was added before the fin, so
// after the restart the wing takes slot 0 and the fin moves to slot 1.
TEST(Discovery, SkipsInactiveSubtreesAndFindsThemAfterRestart) {
  Engine engine;
  AircraftRig rig(engine);
  Node* off = child(rig.root, "Folded");
  child(off, "wing_surface_");
  child(rig.root, "fin_surface_");
  off->setActive(false);
  rig.aircraft->globalDebugNodes = false;
  rig.setUp();
  ASSERT_EQ(rig.aircraft->labeled_surfaces_count, 1);
  EXPECT_EQ(rig.aircraft->labeled_surfaces[0]->node->name(), "fin_surface_");

  // Remembers the address of the record, not its content. Code that holds such a pointer across
  // Restart may find it describing another node.
  LabeledSurfaceDesc* kept = rig.aircraft->labeled_surfaces[0];
  off->setActive(true);
  rig.aircraft->Restart();
  ASSERT_EQ(rig.aircraft->labeled_surfaces_count, 2);
  EXPECT_EQ(rig.aircraft->labeled_surfaces[0]->node->name(), "wing_surface_");
  EXPECT_EQ(rig.aircraft->labeled_surfaces[1]->node->name(), "fin_surface_");
  // Records are kept and reused: the first slot's record now describes the wing.
  EXPECT_EQ(rig.aircraft->labeled_surfaces[0], kept);
}

// Because records are reused, Restart has to put the defaults back before it reads the name. The
// new name has no wash tag that would overwrite the old 0.5, so without the reset that value would
// stay.
TEST(Discovery, RestartResetsReusedRecordsToTheirDefaults) {
  Engine engine;
  AircraftRig rig(engine);
  Node* n = child(rig.root, "wing_surface_wash:0.5_");
  rig.aircraft->globalDebugNodes = false;
  rig.setUp();
  ASSERT_FLOAT_EQ(rig.aircraft->labeled_surfaces[0]->propWashFactor, 0.5f);
  n->setName("wing_surface_");
  rig.aircraft->Restart();
  EXPECT_FLOAT_EQ(rig.aircraft->labeled_surfaces[0]->propWashFactor, 1.0f);
}

// Adds 105 surfaces and 105 cameras, five more of each than the tables hold. Every surface sits at
// x equal to its index, so a box reaching 104 proves that the surfaces without a slot were
// measured too.
TEST(Discovery, CapacityOfOneHundredPerKind) {
  Engine engine;
  AircraftRig rig(engine);
  for (int i = 0; i < 105; ++i) {
    child(rig.root, "s" + std::to_string(i) + "_surface_", Vec3(static_cast<float>(i), 0, 0));
    child(rig.root, "c" + std::to_string(i) + "_camera_");
  }
  InfoLines log;
  rig.setUp();
  GAircraft& a = *rig.aircraft;
  EXPECT_EQ(a.labeled_surfaces_count, 100);
  EXPECT_EQ(a.labeled_surfacemisc_count, 100);
  // Surfaces beyond the table still widen the box and still log; markers beyond it do not.
  EXPECT_FLOAT_EQ(a.body_max_x, 104.0f);
  int surfaceLines = 0, cameraLines = 0;
  for (const std::string& l : log.lines()) {
    // Matches the end of the line, so that the shape and settings lines of the same nodes are not
    // counted.
    if (l.ends_with(" has <Labeled>Surface")) ++surfaceLines;
    if (l.ends_with(" has <Labeled>CameraPosition")) ++cameraLines;
  }
  EXPECT_EQ(surfaceLines, 105);
  EXPECT_EQ(cameraLines, 100);
  // The summary reports the records stored, 100, not the 105 surfaces met on the walk.
  EXPECT_TRUE(log.capture.contains("GAircraft: found 100 surfaces, 0 pivots and 0 drives."));
}

TEST(Discovery, ElementScaleAndFaceAreasInMetres) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalSimulationScale = 2.0f;
  rig.aircraft->globalDebugNodes = false;
  Node* frame = child(rig.root, "Frame", Vec3(1, 0, 0), Vec3(2, 2, 2));
  // The rotation shows that edges are measured along the element's own axes. Extents taken along
  // the world axes would differ from the values below.
  frame->setLocalEulerAngles(Vec3(0, 90, 30));
  child(frame, "panel_surface_", Vec3(0), Vec3(4, 0.2f, 1.5f));
  rig.setUp();
  const LabeledSurfaceDesc& s = *rig.aircraft->labeled_surfaces[0];
  // World edges are twice the local ones; divided by the scale of 2 world units per metre.
  EXPECT_NEAR(s.cachedXScale, 4.0f, 1e-4);
  EXPECT_NEAR(s.cachedYScale, 0.2f, 1e-5);
  EXPECT_NEAR(s.cachedZScale, 1.5f, 1e-4);
  // Each face area is the product of the other two edges in metres: 0.2 * 1.5 = 0.3 for X, 4 * 1.5
  // = 6 for Y and 4 * 0.2 = 0.8 for Z.
  EXPECT_NEAR(s.cachedXSurface, 0.3f, 1e-5);
  EXPECT_NEAR(s.cachedYSurface, 6.0f, 1e-4);
  EXPECT_NEAR(s.cachedZSurface, 0.8f, 1e-5);
  EXPECT_EQ(s.lastPosition, s.node->position());
}

TEST(Discovery, BoundingBoxOfSurfaceNodesAndNoSurfaces) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalDebugNodes = false;
  child(rig.root, "l_surface_", Vec3(-3, 0.5f, 1));
  child(rig.root, "r_surface_", Vec3(3, 0.5f, -2));
  rig.setUp();
  const GAircraft& a = *rig.aircraft;
  // The box is spanned by the node positions alone; the size of the surfaces does not extend it,
  // so x ends exactly at -3 and 3.
  EXPECT_FLOAT_EQ(a.body_min_x, -3.0f);
  EXPECT_FLOAT_EQ(a.body_max_x, 3.0f);
  EXPECT_FLOAT_EQ(a.body_min_y, 0.5f);
  EXPECT_FLOAT_EQ(a.body_max_y, 0.5001f);  // widened: a flat box would divide by zero in the inertia model
  EXPECT_FLOAT_EQ(a.body_min_z, -2.0f);
  EXPECT_FLOAT_EQ(a.body_center.z, -0.5f);
  // Matches half of the longest edge: x spans 6, z only 3.
  EXPECT_FLOAT_EQ(a.body_radius, 3.0f);

  Engine engine2;
  AircraftRig bare(engine2);
  bare.aircraft->globalDebugNodes = false;
  child(bare.root, "nothing here");
  bare.setUp();
  // With no surface to measure, the box collapses to the origin and gets the same widening of
  // 0.0001, so its edges are still not zero.
  EXPECT_FLOAT_EQ(bare.aircraft->body_min_x, 0.0f);
  EXPECT_FLOAT_EQ(bare.aircraft->body_max_x, 0.0001f);
  EXPECT_FLOAT_EQ(bare.aircraft->body_max_z, 0.0001f);
}

// Cameras are sorted only among the slots that cameras already hold. Here those are 0 and 2, and
// the blade marker between them keeps slot 1. Ignoring case matters: by character code "CamB"
// would come before "camA", because capital letters sort first.
TEST(Discovery, CamerasSortByNameIgnoringCaseInTheirOwnSlots) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalDebugNodes = false;
  child(rig.root, "CamB_camera_");
  child(rig.root, "blades_enginelospeed_");
  child(rig.root, "camA_fixedcamera_");
  rig.setUp();
  const GAircraft& a = *rig.aircraft;
  ASSERT_EQ(a.labeled_surfacemisc_count, 3);
  EXPECT_EQ(a.labeled_surfacemisc[0]->node->name(), "camA_fixedcamera_");
  EXPECT_FALSE(a.labeled_surfacemisc[0]->cameraCanRotate);
  EXPECT_TRUE(a.labeled_surfacemisc[1]->lospeed);
  EXPECT_EQ(a.labeled_surfacemisc[2]->node->name(), "CamB_camera_");
  EXPECT_TRUE(a.labeled_surfacemisc[2]->cameraCanRotate);
}

TEST(Discovery, MarkerRecordsReadTheirKeys) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalDebugNodes = false;
  child(rig.root, "disc_enginehispeed_pivotId:Engine_rpmThreshold:500_");
  child(rig.root, "both_enginelospeed_enginehispeed_");
  rig.setUp();
  const GAircraft& a = *rig.aircraft;
  ASSERT_EQ(a.labeled_surfacemisc_count, 2);
  EXPECT_TRUE(a.labeled_surfacemisc[0]->hispeed);
  // Stored in lower case like the ids of surfaces, although the name says Engine.
  EXPECT_EQ(a.labeled_surfacemisc[0]->pivotId, "engine");
  EXPECT_FLOAT_EQ(a.labeled_surfacemisc[0]->rpmThreshold, 500.0f);
  EXPECT_TRUE(a.labeled_surfacemisc[1]->lospeed);  // only the first matching rule applies
  EXPECT_FALSE(a.labeled_surfacemisc[1]->hispeed);
}

// The hide tag turns off the model but not the role: the drive is still counted. It also works on
// a node with no role at all, such as the strut.
TEST(Discovery, HideAndRenderSettingsSwitchOffModelsNotLines) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalDebugNodes = false;
  Node* drive = child(rig.root, "engine_drive_hide_");
  auto* driveMesh = drive->addComponent<MeshRenderer>();
  Node* wing = child(rig.root, "wing_surface_");
  auto* wingMesh = wing->addComponent<MeshRenderer>();
  Node* hidden = child(rig.root, "strut_hide_");
  auto* strutMesh = hidden->addComponent<MeshRenderer>();
  rig.setUp();
  EXPECT_EQ(rig.aircraft->labeled_surfacedrives_count, 1);
  EXPECT_FALSE(driveMesh->enabled());
  EXPECT_TRUE(wingMesh->enabled());
  EXPECT_FALSE(strutMesh->enabled());
  ASSERT_NE(rig.aircraft->labeled_surfaces[0]->lineRenderer, nullptr);
  EXPECT_TRUE(rig.aircraft->labeled_surfaces[0]->lineRenderer->enabled());

  // The setting takes effect when discovery runs, so changing it needs a Restart.
  rig.aircraft->globalRenderPhysicSurfaces = false;
  rig.aircraft->Restart();
  EXPECT_FALSE(wingMesh->enabled());
}

// Each node here has both a tag in its name and the matching component. The component wins and the
// node goes into the component table only; counting it in both would apply its effect twice.
TEST(Discovery, ComponentsCountOnceAndAreMeasured) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalDebugNodes = false;
  Node* wing = child(rig.root, "wing_surface_", Vec3(0), Vec3(3, 0.1f, 1));
  auto* surface = wing->addComponent<GSurface>();
  Node* pivot = child(rig.root, "flap_pivot_");
  pivot->addComponent<GPivot>();
  Node* engineNode = child(rig.root, "prop_engine_");
  auto* drive = engineNode->addComponent<GDrive>();
  rig.setUp();
  const GAircraft& a = *rig.aircraft;
  EXPECT_EQ(a.surfaces_count, 1);
  EXPECT_EQ(a.labeled_surfaces_count, 0);
  EXPECT_EQ(a.surfaces[0], surface);
  EXPECT_NEAR(surface->cachedXScale, 3.0f, 1e-5);
  EXPECT_NEAR(surface->cachedYSurface, 3.0f, 1e-5);
  EXPECT_NE(surface->lineRenderer, nullptr);
  EXPECT_EQ(a.surfacepivots_count, 1);
  EXPECT_EQ(a.labeled_surfacepivots_count, 0);
  EXPECT_EQ(a.surfacedrives_count, 1);
  EXPECT_EQ(a.labeled_surfacedrives_count, 0);
  EXPECT_EQ(drive->lineRenderer, engineNode->getComponent<LineRenderer>());
}

// Checks that an alias is only a second name for a type: the registry finds it, scene files can
// use it, and discovery treats the result as the real component.
TEST(Discovery, AliasNamesInASceneFileGiveTheirTypesAndAreFoundAsThem) {
  struct Alias {
    const char* alias;
    const char* type;
    const char* node;  ///< where the scene file names the alias
  } const aliases[] = {
      {"GSurfaceManager", "GAircraft", ""},          {"GSurfacePivot", "GPivot", "Flap"},
      {"GSurfaceDrive", "GDrive", "Prop"},           {"GSurfaceTrail", "GTrail", "Smoke"},
      {"GSurfaceCenter", "GCenter", "Ballast"},      {"GSurfaceWindZone", "GWindBasic", "Gust"},
      {"GSWheelAux", "GLandingGear", "Wheel"},
  };
  Engine engine;
  InfoLines log;
  GAircraft* a = loadAircraft(engine, "discovery_aliases.json");
  ASSERT_NE(a, nullptr);
  Node* root = a->node();
  for (const Alias& c : aliases) {
    SCOPED_TRACE(c.alias);
    const ComponentType* type = TypeRegistry::instance().find(c.type);
    ASSERT_NE(type, nullptr);
    // Compares addresses: the alias must lead to the very same type object, since the component
    // check below also compares type pointers.
    EXPECT_EQ(TypeRegistry::instance().find(c.alias), type);
    // An empty node name selects the root itself instead of searching for a child.
    Node* n = *c.node ? root->find(c.node) : root;
    ASSERT_NE(n, nullptr);
    bool made = false;
    // The node may carry other components as well, so one match among them is enough.
    for (const auto& comp : n->components()) made = made || comp->type() == type;
    EXPECT_TRUE(made);
  }
  for (const ComponentType* t : TypeRegistry::instance().all())
    for (const Alias& c : aliases) EXPECT_NE(t->name, c.alias) << "an alias is listed as a type of its own";

  // Discovery takes them as what they stand for.
  EXPECT_EQ(a->surfacepivots_count, 1);
  EXPECT_EQ(a->surfacedrives_count, 1);
  EXPECT_EQ(a->surfacetrails_count, 1);
  EXPECT_EQ(a->center, Vec3(0, -0.5f, 0.25f));
  EXPECT_TRUE(log.capture.contains("Flap has GPivot"));
  EXPECT_TRUE(log.capture.contains("Ballast has GCenter"));
  EXPECT_EQ(GWindBasic::shared().windManager, root->find("Gust")->getComponent<GWindBasic>());
}

// Two nodes claim the centre, one by tag and one by component. The last one met replaces the
// earlier one, only that one is logged, and its position is also passed on to the rigid body.
TEST(Discovery, CentreOfMassFromTheLastCentreNode) {
  Engine engine;
  AircraftRig rig(engine);
  child(rig.root, "first_center_", Vec3(0, 0, 1));
  child(rig.root, "Ballast", Vec3(0, -0.5f, 0.25f))->addComponent<GCenter>();
  InfoLines log;
  rig.setUp();
  EXPECT_EQ(rig.aircraft->center, Vec3(0, -0.5f, 0.25f));
  EXPECT_EQ(rig.body->centerOfMass(), Vec3(0, -0.5f, 0.25f));
  EXPECT_TRUE(log.capture.contains("Ballast has GCenter"));
  EXPECT_FALSE(log.capture.contains("first_center_ has"));
}

TEST(Discovery, TrailsOnlyWithLineRenderers) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalDebugNodes = false;
  child(rig.root, "smoke_trail_width:0.3_endWidth:0.1_mode:throttle_material:smoke_");
  child(rig.root, "tip", Vec3(0))->addComponent<GTrail>();
  rig.setUp();
  const GAircraft& a = *rig.aircraft;
  ASSERT_EQ(a.labeled_surfacetrails_count, 1);
  const LabeledSurfaceTrailDesc& t = *a.labeled_surfacetrails[0];
  EXPECT_FLOAT_EQ(t.startWidth, 0.3f);
  EXPECT_FLOAT_EQ(t.endWidth, 0.1f);
  EXPECT_EQ(t.mode, GTrailSettings::TTrailMode::throttle);
  EXPECT_EQ(t.materialName, "smoke");
  // Both point lists are allocated at full length during discovery and must stay equally long. The
  // texture scale of the line renderer uses the same 300.
  EXPECT_EQ(t.linePoints.size(), 300u);
  EXPECT_EQ(t.linePointsEnabled.size(), 300u);
  ASSERT_NE(t.lineRenderer, nullptr);
  EXPECT_EQ(t.lineRenderer->material, "smoke");
  EXPECT_EQ(t.lineRenderer->textureScale, Vec2(300, 1));
  EXPECT_EQ(a.surfacetrails_count, 1);

  Engine engine2;
  AircraftRig noLines(engine2);
  // A trail is drawn through its line renderer, so with these switched off no trail record is
  // made. The node is still recognised and logged.
  noLines.aircraft->initializeLineRenderers = false;
  child(noLines.root, "smoke_trail_");
  InfoLines log;
  noLines.setUp();
  EXPECT_EQ(noLines.aircraft->labeled_surfacetrails_count, 0);
  EXPECT_TRUE(log.capture.contains("smoke_trail_ has <Labeled>Surface"));
}

// A missing rigid body must stop the aircraft before discovery: no records, no speed, and no claim
// on the singleton. The exact comparison of the error list also proves that the message comes once
// and is not repeated in the three fixed steps.
TEST(Discovery, WithoutRigidbodyTheAircraftStaysInert) {
  Engine engine;
  Node* root = engine.createNode("Glider");
  child(root, "wing_surface_");
  auto* a = root->addComponent<GAircraft>();
  LogCapture log;
  // Keeps the expected error out of the test output. The switch is global, so it is turned back on
  // before the first check.
  Log::setEchoToStderr(false);
  engine.frame(0.0f);
  engine.stepFixed(3);
  Log::setEchoToStderr(true);
  EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"GAircraft needs to be attached to a RigidBody!"});
  EXPECT_EQ(a->labeled_surfaces_count, 0);
  EXPECT_NE(GAircraft::singleton(), a);
  EXPECT_FLOAT_EQ(a->speed, 0.0f);
}

// Ties the tests to the content of trainer.json. Adding, removing or reordering tagged nodes in
// that file changes these counts or the meaning of the fixed indices, and the numbers here must
// follow.
TEST(Discovery, TrainerFixture) {
  Engine engine;
  GAircraft* a = loadAircraft(engine, "trainer.json");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->labeled_surfaces_count, 9);
  EXPECT_EQ(a->labeled_surfacepivots_count, 4);
  EXPECT_EQ(a->labeled_surfacedrives_count, 1);
  EXPECT_EQ(a->labeled_surfacemisc_count, 4);
  EXPECT_EQ(a->labeled_surfacetrails_count, 2);
  EXPECT_EQ(a->labeled_surfacepivots[3]->rotationPivotAxis, Axis::up);
  EXPECT_EQ(a->labeled_surfaces[0]->shapeZNegative, Shape::streamline);
  EXPECT_EQ(a->center, Vec3(0, 0, 0.3f));
}

}  // namespace
}  // namespace wh
