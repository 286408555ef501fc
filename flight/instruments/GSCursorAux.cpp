/*
 * Projects a world point at or near the pivot through the main camera once per fixed step and
 * hands the result to up to two screen pictures. The point is worked out first, then its optional
 * shift along the flight direction, then its visibility. The rotatable picture also gets an angle,
 * found by projecting a second point. Both pictures receive the result as their node's local
 * position, which the rotatable one turns into pixels when it refreshes. Without a main camera the
 * step changes nothing.
 */
#include "flight/instruments/GSCursorAux.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "flight/instruments/RotatableGUITexture.h"

#include <cmath>

namespace wh {

namespace {
const Vec3 kOffScreen{10.0f, 10.0f, 0.0f};  ///< viewport units, where a point behind the camera goes
}

// Results run from -90 to 270 and are not wrapped: (-1, 1) gives -45 + 180 = 135, (-1, -1) gives
// 45 + 180 = 225. Handling x = 0 apart avoids the division by zero.
float GSCursorAux::angle2D(float x, float y) {
  if (x > 0.0f) return std::atan(y / x) * kRad2Deg;
  if (x < 0.0f) return std::atan(y / x) * kRad2Deg + 180.0f;
  return y > 0.0f ? 90.0f : -90.0f;
}

Vec3 GSCursorAux::viewport(const Camera& cam, const Vec3& world) const {
  return cam.worldToViewportPoint(world, const_cast<Engine*>(engine())->system<Screen>().aspect());
}

void GSCursorAux::fixedUpdate() {
  Camera* cam = Camera::main(*engine());
  if (!cam) return;
  Node* pivot = pivotGameobject ? pivotGameobject : node();
  // Only the heading turns deltaPosition, so pitch and roll do not swing it; localDeltaPosition
  // follows the pivot's full transform.
  const Vec3 offset =
      deltaPositionYaw ? euler(0.0f, pivot->eulerAngles().y, 0.0f) * deltaPosition : deltaPosition;
  const Vec3 w = pivot->transformPoint(localDeltaPosition) + offset;

  Vec3 s;
  if (cursorMode == TCursorMode::deltaPosition) {
    s = viewport(*cam, w);
  } else if (pivotGameobject) {
    const Rigidbody* body = pivotGameobject->getComponent<Rigidbody>();
    Vec3 v = body ? body->velocity() : pivotGameobject->forward();
    // A slow body has no steady direction, and with velocityMin above 0 this also keeps a zero
    // vector out of normalized().
    if (magnitude(v) < velocityMin) v = pivotGameobject->forward();
    s = viewport(*cam, w + normalized(v) * velocityDistance);
  } else {
    s = viewport(*cam, w + kVecForward);
    node()->setActive(false);
  }
  const bool hidden = s.z < 0.0f && !renderBack;
  // Only x and y are replaced. z stays negative, so a reader of screenPoint can still tell that
  // the point is behind the camera.
  if (hidden) s = Vec3(kOffScreen.x, kOffScreen.y, s.z);
  screenPoint = s;
  if (targetGUITexture) targetGUITexture->setLocalPosition(s);
  if (!targetRotatableGUITexture) return;

  Node* picture = targetRotatableGUITexture->node();
  if (rotationMode == TRotationMode::none) {
    picture->setLocalPosition(s);
    return;
  }
  if (rotationMode == TRotationMode::pivotUp && !pivotGameobject) {
    node()->setActive(false);  // the previous second point stays
  } else {
    const Vec3 up = rotationMode == TRotationMode::pivotUp ? pivotGameobject->up() : kVecUp;
    // Built from w, without the velocity shift that s may carry.
    secondPoint = viewport(*cam, w + up * angleCalculatorDeltaElementUpDistance +
                                     pivot->forward() * angleCalculatorDeltaElementForwardDistance);
  }
  const Vec3 d = secondPoint - s;
  // A second point straight above s gives 90 - 90 = 0, an upright picture; one straight to the
  // right gives 90 - 0 = 90, a quarter turn clockwise.
  targetRotatableGUITexture->angle = 90.0f - angle2D(d.x, d.y);
  picture->setLocalPosition(s);
}

WH_REGISTER_COMPONENT(GSCursorAux, [](auto& t) {
  t.field("cursorMode", &GSCursorAux::cursorMode);
  t.field("renderBack", &GSCursorAux::renderBack);
  t.field("pivotGameobject", &GSCursorAux::pivotGameobject);
  t.field("localDeltaPosition", &GSCursorAux::localDeltaPosition);
  t.field("deltaPosition", &GSCursorAux::deltaPosition);
  t.field("deltaPositionYaw", &GSCursorAux::deltaPositionYaw);
  t.field("velocityDistance", &GSCursorAux::velocityDistance);
  t.field("velocityMin", &GSCursorAux::velocityMin);
  t.field("angleCalculatorDeltaElementUpDistance", &GSCursorAux::angleCalculatorDeltaElementUpDistance);
  t.field("angleCalculatorDeltaElementForwardDistance", &GSCursorAux::angleCalculatorDeltaElementForwardDistance);
  t.field("targetGUITexture", &GSCursorAux::targetGUITexture);
  t.field("targetRotatableGUITexture", &GSCursorAux::targetRotatableGUITexture);
  t.field("rotationMode", &GSCursorAux::rotationMode);
})

}  // namespace wh
