#pragma once
// GSurface: marks a node as an aerodynamic element of the aircraft above it.
// Its public fields (GSurfaceSettings) are the element's settings; discovery
// fills the measured sizes and the line. A node named with "_surface_" and no
// GSurface gets a LabeledSurfaceDesc record with the same fields instead.
//
// Shape words (shapeTypeFromParameter): the first recognised word found
// anywhere in the text, longer words before the shorter ones they contain:
// "default_shape"/"default", "custom_shape"/"custom", "parent_shape"/"parent",
// "plane", "halfsphere", "sphere", "cone", "cube", "rhombus",
// "long_cylinder"/"longcylinder", "short_cylinder"/"shortcylinder", "cylinder",
// "half_streamline"/"halfstreamline", "streamline",
// "naca_profile"/"nacaprofile"/"naca", "tsagib_profile"/"tsagibprofile"/"tsagib",
// "npleqh_profile"/"npleqhprofile"/"npleqh", "npleq_profile"/"npleqprofile"/"npleq",
// "nplech_profile"/"nplechprofile"/"nplech", "nplec_profile"/"nplecprofile"/"nplec",
// "parsec_profile"/"parsecprofile"/"parsec", "rosner_profile"/"rosnerprofile"/"rosner",
// "biconvex", "wedge", "cambered_plate"/"camberedplate"/"cambered",
// "vandevooren", "newman", "joukovsky", "helmboldkeune", "horten".
//
// Face coefficients (dragFromTSurfaceShapeTypeV, liftFromTSurfaceShapeTypeH,
// liftFromTSurfaceShapeTypeV): a parent_shape face takes the aircraft's
// globalShapeDefaultSurface, then the shape's column gives the value:
// default_shape, unknown (any value outside 0..29) and a parent that is itself
// parent_shape give the caller's default; custom_shape gives the element's own
// coefficient; every named shape gives its fixed value (drag 1.15 for plates
// and profiles, 0.47 for round bodies, 0.74 halfsphere, 1.05 cube, 0.8 rhombus
// and wedge, the caller's default for nplec/nplech; horizontal lift 0.08 for
// half_streamline, tsagib, parsec and rosner, 0 for the others; vertical lift 0).
// The shape parameters are carried for the shapes' future use and not read.
#include "engine/core/Component.h"
#include "flight/surfaces/GSurfaceSettings.h"

#include <string>
#include <string_view>

namespace wh {

class GSurface : public Component, public GSurfaceSettings {
 public:
  /// The shape named by the first recognised word in `text`; `previous` when none occurs.
  static TSurfaceShapeType shapeTypeFromParameter(std::string_view text, TSurfaceShapeType previous);
  /// The same; `endPosition` = the position just after the matched word (0 when none).
  static TSurfaceShapeType shapeTypeFromParameterReturnEndPosition(std::string_view text,
                                                                   TSurfaceShapeType previous,
                                                                   int& endPosition);
  /// shapeTypeFromParameterReturnEndPosition(text, unknown, …).
  static TSurfaceShapeType toTSurfaceShapeType(std::string_view text);
  /// "default", "custom", "parent", "plane" … ; "unknown" outside 0..29.
  static std::string fromTSurfaceShapeType(TSurfaceShapeType shape);

  /// Drag coefficient of a face of `shape` (see the header comment).
  static float dragFromTSurfaceShapeTypeV(TSurfaceShapeType shape, std::string_view shapeParameter,
                                          TSurfaceShapeType parentShape, std::string_view parentParameter,
                                          float ownValue, float defaultValue);
  /// Lift coefficient of the faces whose lift is horizontal to them (X and Z lift).
  static float liftFromTSurfaceShapeTypeH(TSurfaceShapeType shape, std::string_view shapeParameter,
                                          TSurfaceShapeType parentShape, std::string_view parentParameter,
                                          float ownValue, float defaultValue);
  /// Lift coefficient of the faces whose lift is vertical to them (Y lift).
  static float liftFromTSurfaceShapeTypeV(TSurfaceShapeType shape, std::string_view shapeParameter,
                                          TSurfaceShapeType parentShape, std::string_view parentParameter,
                                          float ownValue, float defaultValue);
  /// parent_behaviour gives `parentBehaviour`, default_behaviour gives
  /// `defaultBehaviour`, any other value is returned unchanged.
  static TSurfaceBehaviourType behaviourFromTSurfaceBehaviourType(TSurfaceBehaviourType behaviour,
                                                                  TSurfaceBehaviourType parentBehaviour,
                                                                  TSurfaceBehaviourType defaultBehaviour) {
    if (behaviour == TSurfaceBehaviourType::parent_behaviour) return parentBehaviour;
    if (behaviour == TSurfaceBehaviourType::default_behaviour) return defaultBehaviour;
    return behaviour;
  }
  /// True exactly for laminar_analysis.
  static bool laminarFromTSurfaceBehaviourType(TSurfaceBehaviourType behaviour) {
    return behaviour == TSurfaceBehaviourType::laminar_analysis;
  }
};

}  // namespace wh
