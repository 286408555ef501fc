#include "engine/ui/Button.h"

#include "engine/core/TypeRegistry.h"

namespace wh {

void Button::Press() {
  if (!isInteractable()) return;
  onClick.run();
  clicked();
}

unsigned Button::pointerEvents() const { return Selectable::pointerEvents() | pointerBit(PointerEventKind::Click); }

void Button::onPointerEvent(const PointerEvent& e) {
  if (e.kind == PointerEventKind::Click) {
    Press();
    return;
  }
  Selectable::onPointerEvent(e);
}

WH_REGISTER_COMPONENT(Button, [](auto& t) {
  t.base("Selectable");
  t.field("onClick", &Button::onClick);
  t.op("Press", &Button::Press);
});

}  // namespace wh
