/*
 * Moves the camera to its pivot after the frame's updates and aims it at the target, or by the
 * pointer while a drag runs. OnBeginDrag() records the pointer and rotation from which
 * lateUpdate() measures the swing.
 */
#include "player/cameras/CameraFollow.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "player/cameras/DragAngles.h"

namespace wh {

void CameraFollow::start() { _maxDisplacement = dragMaxDisplacement(*engine(), _maxDisplacementFactor); }

void CameraFollow::OnBeginDrag() {
  _startPos = dragPointer(engine()->input());
  _initialRot = node()->rotation();
  _dragging = true;
}

void CameraFollow::OnEndDrag() { _dragging = false; }

void CameraFollow::lateUpdate() {
  if (!Pivot || !Target) return;
  const Vec3 at = Pivot->position();
  const Vec3 look = Target->position() - at;
  node()->setPosition(at);
  // With target and pivot practically in one place there is no direction to look in, so the last
  // rotation stays.
  if (glm::length(look) > 1e-4f) node()->setRotation(lookRotation(look, kVecUp));
  if (!_dragging) return;
  const Vec2 d = dragPointer(engine()->input()) - _startPos;
  const float yaw = dragAngle(d.x, _maxDisplacement, _maxAngle);
  const float pitch = std::clamp(dragAngle(d.y, _maxDisplacement, _maxAngle), -_maxVAngle, _maxVAngle);
  // Replaces the aim set above. Starting from _initialRot each frame keeps the swing from adding
  // up.
  node()->setRotation(_initialRot * angleAxis(yaw, kVecUp) * angleAxis(-pitch, kVecRight));
}

WH_REGISTER_COMPONENT(CameraFollow, [](auto& t) {
  t.field("Target", &CameraFollow::Target);
  t.field("Pivot", &CameraFollow::Pivot);
  t.field("_maxDisplacement", &CameraFollow::_maxDisplacement);
  t.op("OnBeginDrag", &CameraFollow::OnBeginDrag);
  t.op("OnEndDrag", &CameraFollow::OnEndDrag);
});

}  // namespace wh
