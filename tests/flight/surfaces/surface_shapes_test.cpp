// GSurface's class operations: shape words, names, the coefficient columns
// and the behaviour resolution.
#include "flight/surfaces/GSurface.h"

#include <gtest/gtest.h>

#include <string>

namespace wh {
namespace {

using Shape = GSurface::TSurfaceShapeType;
using Behaviour = GSurface::TSurfaceBehaviourType;

// Neither 7 nor 9 equals a coefficient in the table below, whose largest is 1.15, so a result
// shows which source it came from.
constexpr float kOwn = 7.0f;      // the element's own coefficient in these cases
constexpr float kDefault = 9.0f;  // the caller's default
// The aircraft's default shape passed to the coefficient functions. It is why the "parent" row
// expects the plane row's numbers: 1.15, 0 and 0.
constexpr Shape kParent = Shape::plane;

// One row drives the whole chain: text to shape, shape to name, and shape to the three
// coefficients.
struct ShapeCase {
  const char* text;
  Shape shape;
  // The name need not be the word that was found: "longcylinder" gives "long_cylinder", and "wing
  // naca 2412" gives "naca_profile".
  const char* name;
  // Expected results with kOwn and kDefault passed in. The fallback is set per column: the nplec
  // row takes the caller's default for drag but has 0 for both lifts.
  float drag, liftH, liftV;
};

// Words are found anywhere in the text, the longer word of an overlapping pair first.
const ShapeCase kShapes[] = {
    {"default", Shape::default_shape, "default", kDefault, kDefault, kDefault},
    {"custom_shape", Shape::custom_shape, "custom", kOwn, kOwn, kOwn},
    {"parent", Shape::parent_shape, "parent", 1.15f, 0.0f, 0.0f},
    {"plane", Shape::plane, "plane", 1.15f, 0.0f, 0.0f},
    {"halfsphere", Shape::halfsphere, "halfsphere", 0.74f, 0.0f, 0.0f},
    {"sphere", Shape::sphere, "sphere", 0.47f, 0.0f, 0.0f},
    {"cube", Shape::cube, "cube", 1.05f, 0.0f, 0.0f},
    {"rhombus", Shape::rhombus, "rhombus", 0.8f, 0.0f, 0.0f},
    {"longcylinder", Shape::long_cylinder, "long_cylinder", 0.47f, 0.0f, 0.0f},
    {"short_cylinder", Shape::short_cylinder, "short_cylinder", 0.47f, 0.0f, 0.0f},
    {"cylinder", Shape::cylinder, "cylinder", 0.47f, 0.0f, 0.0f},
    {"halfstreamline", Shape::half_streamline, "half_streamline", 1.15f, 0.08f, 0.0f},
    {"streamline", Shape::streamline, "streamline", 1.15f, 0.0f, 0.0f},
    {"wing naca 2412", Shape::naca_profile, "naca_profile", 1.15f, 0.0f, 0.0f},
    {"tsagib", Shape::tsagib_profile, "tsagib_profile", 1.15f, 0.08f, 0.0f},
    {"npleqh", Shape::npleqh_profile, "npleqh_profile", 1.15f, 0.0f, 0.0f},
    {"npleq_profile", Shape::npleq_profile, "npleq_profile", 1.15f, 0.0f, 0.0f},
    {"nplech", Shape::nplech_profile, "nplech_profile", kDefault, 0.0f, 0.0f},
    {"nplec", Shape::nplec_profile, "nplec_profile", kDefault, 0.0f, 0.0f},
    {"parsec", Shape::parsec_profile, "parsec_profile", 1.15f, 0.08f, 0.0f},
    {"rosnerprofile", Shape::rosner_profile, "rosner_profile", 1.15f, 0.08f, 0.0f},
    {"biconvex", Shape::biconvex, "biconvex", 1.15f, 0.0f, 0.0f},
    {"wedge", Shape::wedge, "wedge", 0.8f, 0.0f, 0.0f},
    {"cambered", Shape::cambered_plate, "cambered_plate", 1.15f, 0.0f, 0.0f},
    {"horten", Shape::horten, "horten", 1.15f, 0.0f, 0.0f},
};

TEST(SurfaceShapes, WordsNamesAndCoefficientColumns) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.text);
    // Unmatched text returns the second argument, so passing unknown, which no row expects, makes
    // a missed word fail the next check.
    const Shape shape = GSurface::shapeTypeFromParameter(c.text, Shape::unknown);
    EXPECT_EQ(shape, c.shape);
    EXPECT_EQ(GSurface::fromTSurfaceShapeType(shape), c.name);
    // The coefficients are looked up with the parsed shape, not with c.shape, so the row is tested
    // end to end.
    EXPECT_FLOAT_EQ(GSurface::dragFromTSurfaceShapeTypeV(shape, c.text, kParent, "", kOwn, kDefault), c.drag);
    EXPECT_FLOAT_EQ(GSurface::liftFromTSurfaceShapeTypeH(shape, c.text, kParent, "", kOwn, kDefault), c.liftH);
    EXPECT_FLOAT_EQ(GSurface::liftFromTSurfaceShapeTypeV(shape, c.text, kParent, "", kOwn, kDefault), c.liftV);
  }
}

TEST(SurfaceShapes, UnknownWordsKeepThePreviousShapeAndGiveNoEndPosition) {
  // Starts at a value no call should return, which proves that a failed search writes 0 and does
  // not leave the variable alone.
  int end = 42;
  EXPECT_EQ(GSurface::shapeTypeFromParameterReturnEndPosition("blob", Shape::cube, end), Shape::cube);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(GSurface::shapeTypeFromParameterReturnEndPosition("x_wedge_y", Shape::cube, end), Shape::wedge);
  // The end position is the index just past the word: "wedge" starts at 2 and has 5 letters, so 2
  // + 5 = 7.
  EXPECT_EQ(end, 7);
  // This form takes no previous shape, so an unmatched word has only unknown to return.
  EXPECT_EQ(GSurface::toTSurfaceShapeType("blob"), Shape::unknown);
  EXPECT_EQ(GSurface::fromTSurfaceShapeType(static_cast<Shape>(99)), "unknown");
}

TEST(SurfaceShapes, ParentAndOutOfRangeShapesFallBackToTheCallersDefault) {
  // parent_shape follows the aircraft's default shape, custom included …
  EXPECT_FLOAT_EQ(
      GSurface::dragFromTSurfaceShapeTypeV(Shape::parent_shape, "", Shape::custom_shape, "", kOwn, kDefault), kOwn);
  // The default is 0 here, so 0.08 can come only from the tsagib_profile row reached through the
  // parent.
  EXPECT_FLOAT_EQ(GSurface::liftFromTSurfaceShapeTypeH(Shape::parent_shape, "", Shape::tsagib_profile, "", kOwn, 0.0f),
                  0.08f);
  // … a parent that is parent_shape again, unknown and values past the table give the default.
  for (Shape s : {Shape::unknown, static_cast<Shape>(31), static_cast<Shape>(-1)}) {
    EXPECT_FLOAT_EQ(GSurface::dragFromTSurfaceShapeTypeV(s, "", kParent, "", kOwn, kDefault), kDefault);
    EXPECT_FLOAT_EQ(GSurface::liftFromTSurfaceShapeTypeV(s, "", kParent, "", kOwn, kDefault), kDefault);
  }
  // The parent is followed one step only. A parent that is itself parent_shape ends at the
  // default, 9, and does not loop.
  EXPECT_FLOAT_EQ(
      GSurface::dragFromTSurfaceShapeTypeV(Shape::parent_shape, "", Shape::parent_shape, "", kOwn, kDefault), kDefault);
}

// The arguments are the element's own behaviour, the aircraft's, and the fallback.
// parent_behaviour selects the second and default_behaviour the third.
TEST(SurfaceShapes, BehaviourResolution) {
  const Behaviour parent = Behaviour::laminar_analysis;
  const Behaviour fallback = Behaviour::non_laminar_analysis;
  EXPECT_EQ(GSurface::behaviourFromTSurfaceBehaviourType(Behaviour::parent_behaviour, parent, fallback), parent);
  EXPECT_EQ(GSurface::behaviourFromTSurfaceBehaviourType(Behaviour::default_behaviour, parent, fallback), fallback);
  // Both other arguments are laminar, so a non-laminar result proves that an explicit behaviour
  // overrides them.
  EXPECT_EQ(GSurface::behaviourFromTSurfaceBehaviourType(Behaviour::non_laminar_analysis, parent, parent),
            Behaviour::non_laminar_analysis);
  // Takes no parent or fallback, so parent_behaviour and default_behaviour count as not laminar
  // until they are resolved by the function above.
  EXPECT_TRUE(GSurface::laminarFromTSurfaceBehaviourType(Behaviour::laminar_analysis));
  for (Behaviour b : {Behaviour::default_behaviour, Behaviour::parent_behaviour, Behaviour::non_laminar_analysis})
    EXPECT_FALSE(GSurface::laminarFromTSurfaceBehaviourType(b));
}

}  // namespace
}  // namespace wh
