#include "game/menus/TurntableDrag.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "game/menus/Hangar.h"

namespace wh {

unsigned TurntableDrag::pointerEvents() const {
  return pointerBit(PointerEventKind::BeginDrag) | pointerBit(PointerEventKind::Drag) |
         pointerBit(PointerEventKind::EndDrag);
}

void TurntableDrag::onPointerEvent(const PointerEvent& e) {
  if (e.kind != PointerEventKind::Drag || !_hangar) return;
  if (Node* model = _hangar->CurrentModel())
    model->setLocalRotation(euler(Vec3(0, e.delta.x * degreesPerPixel, 0)) * model->localRotation());
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(TurntableDrag, [](auto& t) {
  t.field("_hangar", &TurntableDrag::_hangar);
  t.field("degreesPerPixel", &TurntableDrag::degreesPerPixel);
})
