/*
 * Translates drag events into a position for the ring, using the centre and reach of the Joystick.
 * start() saves the resting anchor that rest() later restores.
 */
#include "player/hud/JoystickRing.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "player/controls/Joystick.h"

namespace wh {

void JoystickRing::start() {
  if (!ring) ring = node()->find("Ring");
  if (!joystick) joystick = node()->getComponent<Joystick>();
  if (ring) {
    restAnchor_ = rectTransformOf(*ring).anchoredPosition;
    hasRest_ = true;
  }
}

void JoystickRing::rest() {
  // onDisable() can call this before start() has saved an anchor.
  if (!ring || !hasRest_) return;
  auto& r = rectTransformOf(*ring);
  r.anchoredPosition = restAnchor_;
  r.changed();
}

// Covers a drag cut short by disabling, which may bring no EndDrag.
void JoystickRing::onDisable() { rest(); }

unsigned JoystickRing::pointerEvents() const {
  return pointerBit(PointerEventKind::BeginDrag) | pointerBit(PointerEventKind::Drag) |
         pointerBit(PointerEventKind::EndDrag);
}

void JoystickRing::onPointerEvent(const PointerEvent& e) {
  if (!ring || !joystick) return;
  if (e.kind == PointerEventKind::EndDrag) {
    rest();
    return;
  }
  Vec2 d = e.position - joystick->_center;
  const float len = glm::length(d);
  const float limit = joystick->_maxDistance;
  // With a limit of 100, an offset of (300, 400) has length 500 and shrinks to (60, 80). A limit
  // of 0 or less leaves it unclamped.
  if (limit > 0 && len > limit) d *= limit / len;
  const Vec2 at = joystick->_center + d;
  ring->setPosition(Vec3(at.x, at.y, ring->position().z));
}

WH_REGISTER_COMPONENT(JoystickRing, [](auto& t) {
  t.field("ring", &JoystickRing::ring);
  t.field("joystick", &JoystickRing::joystick);
});

}  // namespace wh
