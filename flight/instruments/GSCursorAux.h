#pragma once
// GSCursorAux: a screen cursor that marks where an aircraft points
// (`deltaPosition` mode) or flies (`deltaVelocity` mode: a flight-path
// marker), placed every fixed step in viewport units through the main camera.
//
// World point W = pivot.local-to-world(localDeltaPosition) + deltaPosition,
// the latter turned by the pivot's heading alone when deltaPositionYaw.
// Screen point S = the viewport point of W, or in deltaVelocity mode of
// W + unit(v) × velocityDistance, v being the pivot's body velocity (its
// forward axis without a body or below velocityMin world units/s).
// A point behind the camera goes off screen to (10, 10) unless renderBack.
// The rotatable picture turns to the screen direction of the pivot's (or the
// world's) up axis: angle = 90 − angle2D(S2 − S) degrees.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace wh {

class Camera;
class RotatableGUITexture;

class GSCursorAux : public Component {
 public:
  enum class TCursorMode : int { deltaPosition = 0, deltaVelocity = 1 };
  enum class TRotationMode : int { none = 0, pivotUp = 1, worldUp = 2 };

  TCursorMode cursorMode = TCursorMode::deltaPosition;
  bool renderBack = false;
  Node* pivotGameobject = nullptr;  ///< the own node when unset
  Vec3 localDeltaPosition{0};       ///< world units, pivot axes
  Vec3 deltaPosition{0};            ///< world units
  bool deltaPositionYaw = true;
  float velocityDistance = 1.0f;    ///< world units ahead along the velocity
  float velocityMin = 0.25f;        ///< world units/s
  float angleCalculatorDeltaElementUpDistance = 100.0f;      ///< world units
  float angleCalculatorDeltaElementForwardDistance = 0.0f;   ///< world units
  Node* targetGUITexture = nullptr;  ///< a screen picture placed by its local position
  RotatableGUITexture* targetRotatableGUITexture = nullptr;
  TRotationMode rotationMode = TRotationMode::pivotUp;

  /// Degrees: atan(y/x) for x > 0, atan(y/x) + 180 for x < 0, ±90 for x = 0 (y = 0 counts as negative).
  static float angle2D(float x, float y);

  Vec3 screenPoint{0};    ///< the last S
  Vec3 secondPoint{0};    ///< the last S2

  void fixedUpdate() override;

 private:
  Vec3 viewport(const Camera& cam, const Vec3& world) const;
};

}  // namespace wh

WH_ENUM_NAMES(wh::GSCursorAux::TCursorMode, {{wh::GSCursorAux::TCursorMode::deltaPosition, "deltaPosition"},
                                              {wh::GSCursorAux::TCursorMode::deltaVelocity, "deltaVelocity"}})
WH_ENUM_NAMES(wh::GSCursorAux::TRotationMode, {{wh::GSCursorAux::TRotationMode::none, "none"},
                                                {wh::GSCursorAux::TRotationMode::pivotUp, "pivotUp"},
                                                {wh::GSCursorAux::TRotationMode::worldUp, "worldUp"}})
