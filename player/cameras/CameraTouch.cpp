/*
 * Lets a finger take a follow rig over and turn its node by hand. Down disables the rig, Drag
 * stores a turn stamped with its frame number, and fixedUpdate() applies it; Up schedules the
 * rig's return as a named delayed call, which the next Down can cancel.
 */
#include "player/cameras/CameraTouch.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/FollowCamera.h"

namespace wh {

unsigned CameraTouch::pointerEvents() const {
  return pointerBit(PointerEventKind::Down) | pointerBit(PointerEventKind::Drag) | pointerBit(PointerEventKind::Up);
}

void CameraTouch::onPointerEvent(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEventKind::Down:
      isDragging = true;
      delta = Vec2(0);
      if (CamTarget) CamTarget->setEnabled(false);
      cancelInvoke(kReenable);
      break;
    case PointerEventKind::Drag:
      // A 10 px movement in a 0.02 s frame gives 10 · 0.02 · 10 = 2° per step.
      delta = e.delta * engine()->time().deltaTime * multiplier;
      deltaFrame_ = engine()->time().frameCount;
      break;
    case PointerEventKind::Up:
      isDragging = false;
      delta = Vec2(0);
      invoke(kReenable, kReenableSeconds, [this] {
        if (CamTarget) CamTarget->setEnabled(true);
      }, true);
      break;
    default: break;
  }
}

void CameraTouch::fixedUpdate() {
  if (!isDragging || !CamTarget) return;
  // Pointer events come once a frame; a frame without one is a still finger.
  if (engine()->time().frameCount - deltaFrame_ > 1) delta = Vec2(0);
  Node* rig = CamTarget->node();
  float pitch = -delta.y;
  const Vec3 tipped = angleAxis(pitch, kVecRight) * kVecUp;
  // Both vectors have unit length, so 0.5 is the cosine of 60°. Past that only the pitch is
  // dropped; the yaw still turns the rig.
  if (dot(rig->up(), tipped) <= 0.5f) pitch = 0.0f;
  rig->setRotation(rig->rotation() * inverse(euler(pitch, -delta.x, 0)));
}

WH_REGISTER_COMPONENT(CameraTouch, [](auto& t) {
  t.field("CamTarget", &CameraTouch::CamTarget);
  t.field("multiplier", &CameraTouch::multiplier);
});

}  // namespace wh
