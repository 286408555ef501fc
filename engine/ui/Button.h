#pragma once
// A control that runs its action list (scene-bound calls) and raises
// `clicked` when it is clicked while interactable.
#include "engine/core/ActionList.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace wh {

class Button : public Selectable {
 public:
  ActionList onClick;
  Event<> clicked;

  /// What a click does: runs onClick and raises clicked, if interactable.
  void Press();

  unsigned pointerEvents() const override;
  void onPointerEvent(const PointerEvent& e) override;
};

}  // namespace wh
