#pragma once
// Turns the hangar's current display model with a drag: a horizontal drag of
// one pixel turns it `degreesPerPixel` about its vertical axis (dragging right
// turns the near side right). Sits on a widget covering the model's part of
// the screen; Hangar.ActivatePlane turns the model back.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace wh {

class Hangar;

class TurntableDrag : public Component, public PointerHandler {
 public:
  Hangar* _hangar = nullptr;
  float degreesPerPixel = 0.4f;  ///< deg per screen pixel

  unsigned pointerEvents() const override;
  void onPointerEvent(const PointerEvent& e) override;
};

}  // namespace wh
