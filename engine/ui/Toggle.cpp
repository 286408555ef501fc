#include "engine/ui/Toggle.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ActionValue.h"

namespace wh {

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn = on;
  refresh();
}

void Toggle::setIsOn(bool on) {
  if (on == isOn) return;
  setIsOnWithoutNotify(on);
  runActionsWithValue(onValueChanged, Json(on));
  valueChanged(on);
}

unsigned Toggle::pointerEvents() const { return Selectable::pointerEvents() | pointerBit(PointerEventKind::Click); }

void Toggle::onPointerEvent(const PointerEvent& e) {
  if (e.kind == PointerEventKind::Click) {
    if (isInteractable()) setIsOn(!isOn);
    return;
  }
  Selectable::onPointerEvent(e);
}

void Toggle::refresh() {
  Selectable::refresh();
  if (graphic && graphic->activeSelf() != isOn) graphic->setActive(isOn);
}

WH_REGISTER_COMPONENT(Toggle, [](auto& t) {
  t.base("Selectable");
  t.field("isOn", &Toggle::isOn);
  t.field("graphic", &Toggle::graphic);
  t.field("onValueChanged", &Toggle::onValueChanged);
  t.op("SetIsOn", &Toggle::SetIsOn);
});

}  // namespace wh
