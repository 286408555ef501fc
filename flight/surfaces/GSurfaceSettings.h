#pragma once
// The settings and state of one aerodynamic element: a box whose node scale
// gives its three edge lengths along the node's own axes X (right), Y (up) and
// Z (forward). Shared by the GSurface component and the LabeledSurfaceDesc
// record that discovery makes from a node named with "_surface_"; both are
// processed alike by the lift-and-drag stage.
//
// Flow in the coefficient names is the air flowing past the element: an
// element moving forward (+Z) through still air sees a Z negative flow.
// Lengths in metres, areas in square metres, positions in world units.
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "flight/surfaces/GLiftCurve.h"
#include "flight/tags/TagKey.h"

#include <string>

namespace wh {

class LineRenderer;

struct GSurfaceSettings {
  enum class TSurfaceShapeType : int {
    default_shape = 0,
    custom_shape = 1,
    parent_shape = 2,
    plane = 3,
    sphere = 4,
    halfsphere = 5,
    cone = 6,
    cube = 7,
    rhombus = 8,
    cylinder = 9,
    long_cylinder = 10,
    short_cylinder = 11,
    streamline = 12,
    half_streamline = 13,
    naca_profile = 14,
    tsagib_profile = 15,
    npleq_profile = 16,
    npleqh_profile = 17,
    nplec_profile = 18,
    nplech_profile = 19,
    parsec_profile = 20,
    rosner_profile = 21,
    biconvex = 22,
    wedge = 23,
    cambered_plate = 24,
    vandevooren = 25,
    newman = 26,
    joukovsky = 27,
    helmboldkeune = 28,
    horten = 29,
    unknown = 30,
  };
  enum class TSurfaceBehaviourType : int {
    default_behaviour = 0,
    parent_behaviour = 1,
    non_laminar_analysis = 2,
    laminar_analysis = 3,
  };

  std::string id;              ///< identifier (trails refer to it); lower case when read from a tag
  Vec3 lastPosition{0};        ///< world units, node position at the end of the last step
  Vec3 drag{0};                ///< world units of force, filtered drag of the last step
  Vec3 lift{0};                ///< world units of force, filtered lift of the last step

  bool surfaceEnable = true;          ///< stored; no stage reads it
  bool surfaceEnableThin = true;      ///< switch on only the faces of the thinnest axis
  bool surfaceEnablePositive = true;  ///< the automatic enabling may switch on the positive faces
  bool surfaceEnableNegative = true;  ///< ... and the negative faces
  bool surfaceEnableXPositive = false;  ///< faces switched on explicitly, besides the automatic ones
  bool surfaceEnableYPositive = false;
  bool surfaceEnableZPositive = false;
  bool surfaceEnableXNegative = false;
  bool surfaceEnableYNegative = false;
  bool surfaceEnableZNegative = false;

  TSurfaceShapeType shapeXPositive = TSurfaceShapeType::default_shape;
  std::string shapeXPositiveParameter;
  TSurfaceShapeType shapeXNegative = TSurfaceShapeType::default_shape;
  std::string shapeXNegativeParameter;
  TSurfaceShapeType shapeYPositive = TSurfaceShapeType::default_shape;
  std::string shapeYPositiveParameter;
  TSurfaceShapeType shapeYNegative = TSurfaceShapeType::default_shape;
  std::string shapeYNegativeParameter;
  TSurfaceShapeType shapeZPositive = TSurfaceShapeType::default_shape;
  std::string shapeZPositiveParameter;
  TSurfaceShapeType shapeZNegative = TSurfaceShapeType::default_shape;
  std::string shapeZNegativeParameter;

  TSurfaceBehaviourType behaviourXPositive = TSurfaceBehaviourType::parent_behaviour;
  TSurfaceBehaviourType behaviourXNegative = TSurfaceBehaviourType::parent_behaviour;
  TSurfaceBehaviourType behaviourYPositive = TSurfaceBehaviourType::parent_behaviour;
  TSurfaceBehaviourType behaviourYNegative = TSurfaceBehaviourType::parent_behaviour;
  TSurfaceBehaviourType behaviourZPositive = TSurfaceBehaviourType::parent_behaviour;
  TSurfaceBehaviourType behaviourZNegative = TSurfaceBehaviourType::parent_behaviour;

  float cachedXScale = 1.0f;    ///< m, edge length along X (set by discovery)
  float cachedYScale = 1.0f;    ///< m, along Y
  float cachedZScale = 1.0f;    ///< m, along Z
  float cachedXSurface = 1.0f;  ///< m², area of the X faces, Y × Z
  float cachedYSurface = 1.0f;  ///< m², X × Z
  float cachedZSurface = 1.0f;  ///< m², X × Y

  // Own drag coefficients of the six faces (used by custom_shape faces).
  float coefficientXDragWhenXPositiveFlow = 1.0f;
  float coefficientYDragWhenYPositiveFlow = 1.0f;
  float coefficientZDragWhenZPositiveFlow = 1.0f;
  float coefficientXDragWhenXNegativeFlow = 1.0f;
  float coefficientYDragWhenYNegativeFlow = 1.0f;
  float coefficientZDragWhenZNegativeFlow = 1.0f;

  // Own lift coefficients (used by custom_shape faces).
  float coefficientXLiftWhenYPositiveFlow = 0.0f;
  float coefficientXLiftWhenYNegativeFlow = 0.0f;
  float coefficientXLiftWhenZPositiveFlow = 0.0f;
  float coefficientXLiftWhenZNegativeFlow = 0.0f;
  float coefficientYLiftWhenXPositiveFlow = 0.0f;
  float coefficientYLiftWhenXNegativeFlow = 0.0f;
  float coefficientYLiftWhenZPositiveFlow = 0.0f;
  float coefficientYLiftWhenZNegativeFlow = 0.1f;
  float coefficientZLiftWhenXPositiveFlow = 0.0f;
  float coefficientZLiftWhenXNegativeFlow = 0.0f;
  float coefficientZLiftWhenYPositiveFlow = 0.0f;
  float coefficientZLiftWhenYNegativeFlow = 0.0f;

  LineRenderer* lineRenderer = nullptr;  ///< line showing the element's force (made by discovery), or none
  float propWashFactor = 1.0f;           ///< share of the propeller wash this element feels
  float coefficientExponent = 2.0f;      ///< exponent of speed in all forces of this element
  bool surfaceDebug = false;             ///< per-step debug line for this element

  GLiftCurve liftCurve;  ///< the opt-in lift-curve behaviour (flight/surfaces/GLiftCurve.h); off by default

  /// The record's fields in scene-file order, each with how a node-name tag
  /// sets it (flight/tags/TagKey.h). The surface reader takes the tagged text
  /// fields after the `shape`, `shapex`… keys that set several at once, the
  /// truth values next, the numbers last; `untagged`: running state, set-up
  /// values, or fields set only by a flag or a key of several fields
  /// (`_nolift_`, `_laminarflow…_`, `_debug_`, `coefficientXDrag`…, `id`).
  template <typename F>
  static void fields(F&& f) {
    using S = GSurfaceSettings;
    using K = TagKey;
    constexpr K untagged = K::none();
    f("id", &S::id, untagged);
    f("lastPosition", &S::lastPosition, untagged);
    f("drag", &S::drag, untagged);
    f("lift", &S::lift, untagged);
    f("surfaceEnable", &S::surfaceEnable, K::own());
    f("surfaceEnableThin", &S::surfaceEnableThin, K::own());
    f("surfaceEnablePositive", &S::surfaceEnablePositive, K::own());
    f("surfaceEnableNegative", &S::surfaceEnableNegative, K::own());
    f("surfaceEnableXPositive", &S::surfaceEnableXPositive, K::own());
    f("surfaceEnableYPositive", &S::surfaceEnableYPositive, K::own());
    f("surfaceEnableZPositive", &S::surfaceEnableZPositive, K::own());
    f("surfaceEnableXNegative", &S::surfaceEnableXNegative, K::own());
    f("surfaceEnableYNegative", &S::surfaceEnableYNegative, K::own());
    f("surfaceEnableZNegative", &S::surfaceEnableZNegative, K::own());
    f("shapeXPositive", &S::shapeXPositive, untagged);
    f("shapeXPositiveParameter", &S::shapeXPositiveParameter, K::after("shapexpositive"));
    f("shapeXNegative", &S::shapeXNegative, untagged);
    f("shapeXNegativeParameter", &S::shapeXNegativeParameter, K::after("shapexnegative"));
    f("shapeYPositive", &S::shapeYPositive, untagged);
    f("shapeYPositiveParameter", &S::shapeYPositiveParameter, K::after("shapeypositive"));
    f("shapeYNegative", &S::shapeYNegative, untagged);
    f("shapeYNegativeParameter", &S::shapeYNegativeParameter, K::after("shapeynegative"));
    f("shapeZPositive", &S::shapeZPositive, untagged);
    f("shapeZPositiveParameter", &S::shapeZPositiveParameter, K::after("shapezpositive"));
    f("shapeZNegative", &S::shapeZNegative, untagged);
    f("shapeZNegativeParameter", &S::shapeZNegativeParameter, K::after("shapeznegative"));
    f("behaviourXPositive", &S::behaviourXPositive, untagged);
    f("behaviourXNegative", &S::behaviourXNegative, untagged);
    f("behaviourYPositive", &S::behaviourYPositive, untagged);
    f("behaviourYNegative", &S::behaviourYNegative, untagged);
    f("behaviourZPositive", &S::behaviourZPositive, untagged);
    f("behaviourZNegative", &S::behaviourZNegative, untagged);
    f("cachedXScale", &S::cachedXScale, untagged);
    f("cachedYScale", &S::cachedYScale, untagged);
    f("cachedZScale", &S::cachedZScale, untagged);
    f("cachedXSurface", &S::cachedXSurface, untagged);
    f("cachedYSurface", &S::cachedYSurface, untagged);
    f("cachedZSurface", &S::cachedZSurface, untagged);
    f("coefficientXDragWhenXPositiveFlow", &S::coefficientXDragWhenXPositiveFlow, untagged);
    f("coefficientYDragWhenYPositiveFlow", &S::coefficientYDragWhenYPositiveFlow, untagged);
    f("coefficientZDragWhenZPositiveFlow", &S::coefficientZDragWhenZPositiveFlow, untagged);
    f("coefficientXDragWhenXNegativeFlow", &S::coefficientXDragWhenXNegativeFlow, untagged);
    f("coefficientYDragWhenYNegativeFlow", &S::coefficientYDragWhenYNegativeFlow, untagged);
    f("coefficientZDragWhenZNegativeFlow", &S::coefficientZDragWhenZNegativeFlow, untagged);
    f("coefficientXLiftWhenYPositiveFlow", &S::coefficientXLiftWhenYPositiveFlow, K::own());
    f("coefficientXLiftWhenYNegativeFlow", &S::coefficientXLiftWhenYNegativeFlow, K::own());
    f("coefficientXLiftWhenZPositiveFlow", &S::coefficientXLiftWhenZPositiveFlow, K::own());
    f("coefficientXLiftWhenZNegativeFlow", &S::coefficientXLiftWhenZNegativeFlow, K::own());
    f("coefficientYLiftWhenXPositiveFlow", &S::coefficientYLiftWhenXPositiveFlow, K::own());
    f("coefficientYLiftWhenXNegativeFlow", &S::coefficientYLiftWhenXNegativeFlow, K::own());
    f("coefficientYLiftWhenZPositiveFlow", &S::coefficientYLiftWhenZPositiveFlow, K::own());
    f("coefficientYLiftWhenZNegativeFlow", &S::coefficientYLiftWhenZNegativeFlow, K::own());
    f("coefficientZLiftWhenXPositiveFlow", &S::coefficientZLiftWhenXPositiveFlow, K::own());
    f("coefficientZLiftWhenXNegativeFlow", &S::coefficientZLiftWhenXNegativeFlow, K::own());
    f("coefficientZLiftWhenYPositiveFlow", &S::coefficientZLiftWhenYPositiveFlow, K::own());
    f("coefficientZLiftWhenYNegativeFlow", &S::coefficientZLiftWhenYNegativeFlow, K::own());
    f("propWashFactor", &S::propWashFactor, K::after("wash"));
    f("coefficientExponent", &S::coefficientExponent, K::after("exponent"));
    f("surfaceDebug", &S::surfaceDebug, untagged);
  }
};

}  // namespace wh

WH_ENUM_NAMES(wh::GSurfaceSettings::TSurfaceBehaviourType,
              {{wh::GSurfaceSettings::TSurfaceBehaviourType::default_behaviour, "default_behaviour"},
               {wh::GSurfaceSettings::TSurfaceBehaviourType::parent_behaviour, "parent_behaviour"},
               {wh::GSurfaceSettings::TSurfaceBehaviourType::non_laminar_analysis, "non_laminar_analysis"},
               {wh::GSurfaceSettings::TSurfaceBehaviourType::laminar_analysis, "laminar_analysis"}})
WH_ENUM_NAMES(wh::GSurfaceSettings::TSurfaceShapeType,
              {{wh::GSurfaceSettings::TSurfaceShapeType::default_shape, "default_shape"},
               {wh::GSurfaceSettings::TSurfaceShapeType::custom_shape, "custom_shape"},
               {wh::GSurfaceSettings::TSurfaceShapeType::parent_shape, "parent_shape"},
               {wh::GSurfaceSettings::TSurfaceShapeType::plane, "plane"},
               {wh::GSurfaceSettings::TSurfaceShapeType::sphere, "sphere"},
               {wh::GSurfaceSettings::TSurfaceShapeType::halfsphere, "halfsphere"},
               {wh::GSurfaceSettings::TSurfaceShapeType::cone, "cone"},
               {wh::GSurfaceSettings::TSurfaceShapeType::cube, "cube"},
               {wh::GSurfaceSettings::TSurfaceShapeType::rhombus, "rhombus"},
               {wh::GSurfaceSettings::TSurfaceShapeType::cylinder, "cylinder"},
               {wh::GSurfaceSettings::TSurfaceShapeType::long_cylinder, "long_cylinder"},
               {wh::GSurfaceSettings::TSurfaceShapeType::short_cylinder, "short_cylinder"},
               {wh::GSurfaceSettings::TSurfaceShapeType::streamline, "streamline"},
               {wh::GSurfaceSettings::TSurfaceShapeType::half_streamline, "half_streamline"},
               {wh::GSurfaceSettings::TSurfaceShapeType::naca_profile, "naca_profile"},
               {wh::GSurfaceSettings::TSurfaceShapeType::tsagib_profile, "tsagib_profile"},
               {wh::GSurfaceSettings::TSurfaceShapeType::npleq_profile, "npleq_profile"},
               {wh::GSurfaceSettings::TSurfaceShapeType::npleqh_profile, "npleqh_profile"},
               {wh::GSurfaceSettings::TSurfaceShapeType::nplec_profile, "nplec_profile"},
               {wh::GSurfaceSettings::TSurfaceShapeType::nplech_profile, "nplech_profile"},
               {wh::GSurfaceSettings::TSurfaceShapeType::parsec_profile, "parsec_profile"},
               {wh::GSurfaceSettings::TSurfaceShapeType::rosner_profile, "rosner_profile"},
               {wh::GSurfaceSettings::TSurfaceShapeType::biconvex, "biconvex"},
               {wh::GSurfaceSettings::TSurfaceShapeType::wedge, "wedge"},
               {wh::GSurfaceSettings::TSurfaceShapeType::cambered_plate, "cambered_plate"},
               {wh::GSurfaceSettings::TSurfaceShapeType::vandevooren, "vandevooren"},
               {wh::GSurfaceSettings::TSurfaceShapeType::newman, "newman"},
               {wh::GSurfaceSettings::TSurfaceShapeType::joukovsky, "joukovsky"},
               {wh::GSurfaceSettings::TSurfaceShapeType::helmboldkeune, "helmboldkeune"},
               {wh::GSurfaceSettings::TSurfaceShapeType::horten, "horten"},
               {wh::GSurfaceSettings::TSurfaceShapeType::unknown, "unknown"}})
