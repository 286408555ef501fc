/*
 * Translates between shape words, shape values and the aerodynamic coefficients of an element's
 * faces. Text is searched against an ordered word table to get a shape, and that shape's number
 * then indexes one coefficient column each for drag, horizontal lift and vertical lift. The name
 * array and the three columns all rely on the numeric order of the shape enum, so adding or moving
 * a shape means changing them together. The functions are static and keep no state, so they need
 * no particular call order.
 */
#include "flight/surfaces/GSurface.h"

#include "flight/aircraft/InheritedField.h"

#include <array>

namespace wh {
namespace {

using Shape = GSurface::TSurfaceShapeType;

// One spelling and the shape it stands for. Several entries may share a shape, which is how the
// variants with and without an underscore are accepted.
struct ShapeWord {
  Shape shape;
  std::string_view word;
};

// Recognition order: the table's order, with every word that contains another
// one of the list tested before it.
constexpr auto kShapeWords = std::to_array<ShapeWord>({
    {Shape::default_shape, "default_shape"},
    {Shape::default_shape, "default"},
    {Shape::custom_shape, "custom_shape"},
    {Shape::custom_shape, "custom"},
    {Shape::parent_shape, "parent_shape"},
    {Shape::parent_shape, "parent"},
    {Shape::plane, "plane"},
    {Shape::halfsphere, "halfsphere"},
    {Shape::sphere, "sphere"},
    {Shape::cone, "cone"},
    {Shape::cube, "cube"},
    {Shape::rhombus, "rhombus"},
    {Shape::long_cylinder, "long_cylinder"},
    {Shape::long_cylinder, "longcylinder"},
    {Shape::short_cylinder, "short_cylinder"},
    {Shape::short_cylinder, "shortcylinder"},
    {Shape::cylinder, "cylinder"},
    {Shape::half_streamline, "half_streamline"},
    {Shape::half_streamline, "halfstreamline"},
    {Shape::streamline, "streamline"},
    {Shape::naca_profile, "naca_profile"},
    {Shape::naca_profile, "nacaprofile"},
    {Shape::naca_profile, "naca"},
    {Shape::tsagib_profile, "tsagib_profile"},
    {Shape::tsagib_profile, "tsagibprofile"},
    {Shape::tsagib_profile, "tsagib"},
    {Shape::npleqh_profile, "npleqh_profile"},
    {Shape::npleqh_profile, "npleqhprofile"},
    {Shape::npleqh_profile, "npleqh"},
    {Shape::npleq_profile, "npleq_profile"},
    {Shape::npleq_profile, "npleqprofile"},
    {Shape::npleq_profile, "npleq"},
    {Shape::nplech_profile, "nplech_profile"},
    {Shape::nplech_profile, "nplechprofile"},
    {Shape::nplech_profile, "nplech"},
    {Shape::nplec_profile, "nplec_profile"},
    {Shape::nplec_profile, "nplecprofile"},
    {Shape::nplec_profile, "nplec"},
    {Shape::parsec_profile, "parsec_profile"},
    {Shape::parsec_profile, "parsecprofile"},
    {Shape::parsec_profile, "parsec"},
    {Shape::rosner_profile, "rosner_profile"},
    {Shape::rosner_profile, "rosnerprofile"},
    {Shape::rosner_profile, "rosner"},
    {Shape::biconvex, "biconvex"},
    {Shape::wedge, "wedge"},
    {Shape::cambered_plate, "cambered_plate"},
    {Shape::cambered_plate, "camberedplate"},
    {Shape::cambered_plate, "cambered"},
    {Shape::vandevooren, "vandevooren"},
    {Shape::newman, "newman"},
    {Shape::joukovsky, "joukovsky"},
    {Shape::helmboldkeune, "helmboldkeune"},
    {Shape::horten, "horten"},
});

// Indexed by the enum's numeric value, so the order must follow the enum and not the word table
// above, where halfsphere comes before sphere. Each name, read back through toTSurfaceShapeType,
// gives the same shape again.
constexpr std::array<std::string_view, 31> kShapeNames{
    "default",        "custom",         "parent",        "plane",          "sphere",
    "halfsphere",     "cone",           "cube",          "rhombus",        "cylinder",
    "long_cylinder",  "short_cylinder", "streamline",    "half_streamline", "naca_profile",
    "tsagib_profile", "npleq_profile",  "npleqh_profile", "nplec_profile", "nplech_profile",
    "parsec_profile", "rosner_profile", "biconvex",      "wedge",          "cambered_plate",
    "vandevooren",    "newman",         "joukovsky",     "helmboldkeune",  "horten",
    "unknown"};

// One column of the coefficient table: what a face of each shape gets.
enum class From : unsigned char { caller, own, value };
// The value counts only when `from` is From::value; for the other two sources the number comes
// from the arguments of coefficientOf.
struct Coefficient {
  From from;
  float value;
};
// Also equals a value-initialised entry, since caller is the first enumerator. An array with too
// few initialisers would therefore fill up with these without a compile error.
constexpr Coefficient kCaller{From::caller, 0.0f};
constexpr Coefficient kOwn{From::own, 0.0f};
// Short name to keep the tables readable; constexpr so that the assertions below can check the
// entries at compile time.
constexpr Coefficient v(float x) { return {From::value, x}; }

// Indexed by shape value 0..30; parent_shape (2) is resolved before the look-up.
constexpr std::array<Coefficient, 31> kDragV{
    kCaller, kOwn,    kCaller, v(1.15f), v(0.47f), v(0.74f), v(0.47f), v(1.05f), v(0.8f),  v(0.47f), v(0.47f),
    v(0.47f), v(1.15f), v(1.15f), v(1.15f), v(1.15f), v(1.15f), v(1.15f), kCaller, kCaller, v(1.15f), v(1.15f),
    v(1.15f), v(0.8f), v(1.15f), v(1.15f), v(1.15f), v(1.15f), v(1.15f), v(1.15f), kCaller};
constexpr std::array<Coefficient, 31> kLiftH{
    kCaller, kOwn, kCaller, v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0.08f), v(0), v(0.08f),
    v(0),    v(0), v(0),    v(0), v(0.08f), v(0.08f), v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0), kCaller};
constexpr std::array<Coefficient, 31> kLiftV{
    kCaller, kOwn, kCaller, v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0),
    v(0),    v(0), v(0),    v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0), v(0), kCaller};

// Entry 29 (horten) is the last named shape: a short initialiser list would leave it a default entry.
static_assert(kDragV[29].from == From::value && kDragV[29].value == 1.15f && kDragV[23].value == 0.8f);
// Entries 13 and 21 are 0.08 with zeros beside most such entries, so a value dropped or inserted
// before them is likely to shift the column and stop the build.
static_assert(kLiftH[29].from == From::value && kLiftH[21].value == 0.08f && kLiftH[13].value == 0.08f);
// Entry 30 must remain a caller entry, matching the range check in coefficientOf that gives
// unknown shapes the default.
static_assert(kLiftV[29].from == From::value && kLiftV[30].from == From::caller);

// Shared look-up behind the three public coefficient functions, which differ only in the column
// they pass. For a parent_shape face under a cube parent, the drag column gives 1.05; under a
// custom_shape parent it gives ownValue, the element's own coefficient and not one belonging to
// the parent.
float coefficientOf(const std::array<Coefficient, 31>& column, Shape shape, Shape parentShape, float ownValue,
                    float defaultValue) {
  // Replaced once, not in a loop, so a parent that refers to its parent again cannot recurse.
  if (shape == Shape::parent_shape) shape = parentShape;
  const int i = static_cast<int>(shape);
  // A parent that is parent_shape again falls out as the caller's default here (entry 2).
  if (i < 0 || i > 29) return defaultValue;
  // The range check above makes this index valid, including for enum values cast from arbitrary
  // integers.
  const Coefficient& c = column[static_cast<std::size_t>(i)];
  switch (c.from) {
    case From::own: return ownValue;
    case From::value: return c.value;
    // Leaves the switch for the shared return below, which serves default_shape, an unresolved
    // parent_shape and, in the drag column, nplec_profile and nplech_profile.
    case From::caller: break;
  }
  return defaultValue;
}

}  // namespace

// The two unnamed text arguments are the shape parameters; they are accepted but have no influence
// on the result.
float GSurface::dragFromTSurfaceShapeTypeV(TSurfaceShapeType shape, std::string_view, TSurfaceShapeType parentShape,
                                           std::string_view, float ownValue, float defaultValue) {
  return coefficientOf(kDragV, shape, parentShape, ownValue, defaultValue);
}

float GSurface::liftFromTSurfaceShapeTypeH(TSurfaceShapeType shape, std::string_view, TSurfaceShapeType parentShape,
                                           std::string_view, float ownValue, float defaultValue) {
  return coefficientOf(kLiftH, shape, parentShape, ownValue, defaultValue);
}

// Every named shape has 0 in this column, so a non-zero result can come only from ownValue or
// defaultValue.
float GSurface::liftFromTSurfaceShapeTypeV(TSurfaceShapeType shape, std::string_view, TSurfaceShapeType parentShape,
                                           std::string_view, float ownValue, float defaultValue) {
  return coefficientOf(kLiftV, shape, parentShape, ownValue, defaultValue);
}

// Table order decides, not position in the text: "cone_plane" gives plane, because plane is listed
// before cone. The search is case sensitive and ignores word boundaries, so a shape word inside a
// longer word also matches.
GSurface::TSurfaceShapeType GSurface::shapeTypeFromParameterReturnEndPosition(std::string_view text,
                                                                              TSurfaceShapeType previous,
                                                                              int& endPosition) {
  // Set first so that a failed search leaves 0. A match can't produce 0, since no word in the
  // table is empty.
  endPosition = 0;
  for (const ShapeWord& w : kShapeWords) {
    const std::size_t at = text.find(w.word);
    if (at != std::string_view::npos) {
      // For "naca2412" this is 4, so a caller can go on reading at "2412".
      endPosition = static_cast<int>(at + w.word.size());
      return w.shape;
    }
  }
  // Reached for empty text too, which lets a caller keep its current shape when a tag names none.
  return previous;
}

GSurface::TSurfaceShapeType GSurface::shapeTypeFromParameter(std::string_view text, TSurfaceShapeType previous) {
  int end = 0;
  return shapeTypeFromParameterReturnEndPosition(text, previous, end);
}

// Passing unknown as the fallback makes unrecognised text distinguishable from an explicit
// "default".
GSurface::TSurfaceShapeType GSurface::toTSurfaceShapeType(std::string_view text) {
  int end = 0;
  return shapeTypeFromParameterReturnEndPosition(text, TSurfaceShapeType::unknown, end);
}

std::string GSurface::fromTSurfaceShapeType(TSurfaceShapeType shape) {
  const int v = static_cast<int>(shape);
  // Guards the array index below; value 30 is answered here as well, so the last array entry is
  // not reached from this function.
  if (v < 0 || v > 29) return "unknown";
  return std::string(kShapeNames[static_cast<std::size_t>(v)]);
}

// GSurface declares no data members of its own; its settings live in GSurfaceSettings, which is
// why that struct is named here. The struct's fields() leaves out lineRenderer and liftCurve.
WH_REGISTER_COMPONENT(GSurface, [](auto& t) { inheritedFields<GSurfaceSettings>(t); });

}  // namespace wh
