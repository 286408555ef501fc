#pragma once
// Joystick: an on-screen drag pad for rudder and elevator, on a rectangular
// area of the overlay (with a graphic, so the pointer finds it). It takes the
// pointer's drag events itself:
//   begin drag: `_center` = pointer position (the pad is relative: where the
//               drag starts is neutral);
//   drag:       d = pointer − `_center`;
//               Rudder   = (d.x + `_maxDistance`) / (2·`_maxDistance`), clamped 0..1;
//               Elevator = (`_maxDistance` − d.y) / (2·`_maxDistance`), clamped 0..1
//               (dragging up gives a value below 0.5, nose down);
//   end drag:   rudder and elevator back to exactly 0.5.
// `_maxDistance` is half the smaller side of the pad's rectangle in screen
// pixels: measured at start and again at every drag start, so a layout that
// had not run yet or a changed screen size is picked up.
//
// Without `_aircraft` at start it logs "No aircraft." and switches itself off.
// Switched off during a drag, it centres the channels.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace wh {

class Aircraft;

class Joystick : public Component, public PointerHandler {
 public:
  Aircraft* _aircraft = nullptr;  ///< the player's aircraft, set in the scene
  Vec2 _center{0.0f};             ///< px, where the current drag began
  float _maxDistance = 0.0f;      ///< px from the centre for full deflection

  void OnBeginDrag(const PointerEvent& e);
  void OnDrag(const PointerEvent& e);
  void OnEndDrag();
  bool isDragging() const { return dragging_; }

  void start() override;
  void onDisable() override;
  unsigned pointerEvents() const override;
  void onPointerEvent(const PointerEvent& e) override;

 private:
  void measure();
  bool dragging_ = false;
};

}  // namespace wh
