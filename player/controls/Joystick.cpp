/*
 * Converts pointer drags on a pad into rudder and elevator values between 0 and 1, with 0.5 as
 * neutral. Pointer events enter through onPointerEvent, which passes them to the begin, drag and
 * end handlers. The begin step fixes the centre and the pad size that each drag step divides by,
 * so it has to come first.
 */
#include "player/controls/Joystick.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "player/aircraft/Aircraft.h"

#include <cmath>

namespace wh {

void Joystick::start() {
  if (!_aircraft) {
    Log::error("No aircraft.");
    // FlightControls::bind enables the pad again when it supplies an aircraft.
    setEnabled(false);
    return;
  }
  measure();
}

void Joystick::measure() {
  RectTransform* rt = node()->getComponent<RectTransform>();
  if (!rt) return;
  Vec3 c[4];
  rt->getWorldCorners(c);
  // Corners 0 and 2 are diagonal and give the width, corners 0 and 1 the height. A pad of 300 by
  // 200 px yields a distance of 100.
  const float width = std::fabs(c[0].x - c[2].x);
  const float height = std::fabs(c[0].y - c[1].y);
  _maxDistance = 0.5f * std::min(width, height);
}

void Joystick::OnBeginDrag(const PointerEvent& e) {
  measure();
  _center = e.position;
  dragging_ = true;
}

void Joystick::OnDrag(const PointerEvent& e) {
  // The distance stays 0 until a rectangle has been measured, and the span below would then divide
  // by zero.
  if (!_aircraft || _maxDistance <= 0.0f) return;
  const Vec2 d = e.position - _center;
  const float span = 2.0f * _maxDistance;
  // With a distance of 100, moving 50 px right gives 150/200 = 0.75 rudder, and moving 50 px up
  // gives 50/200 = 0.25 elevator.
  _aircraft->setRudder(clamp01((d.x + _maxDistance) / span));
  _aircraft->setElevator(clamp01((_maxDistance - d.y) / span));
}

void Joystick::OnEndDrag() {
  // Cleared before the aircraft check so that a drag also ends when there is no aircraft.
  dragging_ = false;
  if (!_aircraft) return;
  _aircraft->setRudder(0.5f);
  _aircraft->setElevator(0.5f);
}

void Joystick::onDisable() {
  if (dragging_) OnEndDrag();
}

unsigned Joystick::pointerEvents() const {
  // This mask must name the same kinds that onPointerEvent handles.
  return pointerBit(PointerEventKind::BeginDrag) | pointerBit(PointerEventKind::Drag) |
         pointerBit(PointerEventKind::EndDrag);
}

void Joystick::onPointerEvent(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEventKind::BeginDrag: OnBeginDrag(e); break;
    case PointerEventKind::Drag: OnDrag(e); break;
    case PointerEventKind::EndDrag: OnEndDrag(); break;
    default: break;
  }
}

WH_REGISTER_COMPONENT(Joystick, [](auto& t) {
  t.field("_aircraft", &Joystick::_aircraft);
  t.field("_center", &Joystick::_center);
  t.field("_maxDistance", &Joystick::_maxDistance);
  t.op("OnEndDrag", &Joystick::OnEndDrag);
});

}  // namespace wh
