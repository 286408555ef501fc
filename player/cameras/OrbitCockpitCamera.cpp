/*
 * Turns a drag into a look-around rotation and swings the view back on release. OnDrag writes the
 * target and the node's rotation together, OnEndDrag changes only the target, and update closes
 * the remaining gap. start must run first, since it records the rest orientation that both
 * handlers build on.
 */
#include "player/cameras/OrbitCockpitCamera.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "player/cameras/DragAngles.h"

namespace wh {

Quat rotateTowards(const Quat& from, const Quat& to, float maxDeg) {
  const float angle = angleBetween(from, to);
  // Within one step the target itself is returned, which ends the turn exactly and keeps a zero
  // angle out of the division. At 90 degrees with a 6 degree step, slerp gets 6/90.
  if (angle <= maxDeg || angle <= 0.0f) return to;
  return slerp(from, to, maxDeg / angle);
}

void OrbitCockpitCamera::start() {
  _maxDisplacement = dragMaxDisplacement(*engine(), _maxDisplacementFactor);
  _initialRot = _targetRot = node()->localRotation();
}

void OrbitCockpitCamera::update() {
  node()->setLocalRotation(rotateTowards(node()->localRotation(), _targetRot, _turnSpeed * engine()->time().deltaTime));
}

void OrbitCockpitCamera::OnBeginDrag() {
  if (!node()->activeInHierarchy()) return;
  _initialFingerPosition = dragPointer(engine()->input());
}

void OrbitCockpitCamera::OnDrag() {
  if (!node()->activeInHierarchy()) return;
  const Vec2 d = dragPointer(engine()->input()) - _initialFingerPosition;
  // With a maximum of 360 px, an offset of 180 px lies 0.75 of the way from −179 to 179, which is
  // 89.5 degrees.
  const float a = dragAngle(d.x, _maxDisplacement, _maxAngle);
  const float b = dragAngle(d.y, _maxDisplacement, _maxAngle);
  _targetRot = _initialRot * euler(-b, a, 0);
  node()->setLocalRotation(_targetRot);
}

void OrbitCockpitCamera::OnEndDrag() {
  if (!node()->activeInHierarchy()) return;
  _targetRot = _initialRot;
}

WH_REGISTER_COMPONENT(OrbitCockpitCamera, [](auto& t) {
  t.field("_maxDisplacement", &OrbitCockpitCamera::_maxDisplacement);
  t.op("OnBeginDrag", &OrbitCockpitCamera::OnBeginDrag);
  t.op("OnDrag", &OrbitCockpitCamera::OnDrag);
  t.op("OnEndDrag", &OrbitCockpitCamera::OnEndDrag);
});

}  // namespace wh
