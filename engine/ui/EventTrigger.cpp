#include "engine/ui/EventTrigger.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace wh {

void EventTrigger::awake() { rectTransformOf(*node()); }

const ActionList& EventTrigger::actions(PointerEventKind kind) const {
  switch (kind) {
    case PointerEventKind::Down: return pointerDown;
    case PointerEventKind::Up: return pointerUp;
    case PointerEventKind::Click: return pointerClick;
    case PointerEventKind::BeginDrag: return beginDrag;
    case PointerEventKind::Drag: return drag;
    case PointerEventKind::EndDrag: return endDrag;
    case PointerEventKind::Enter: return pointerEnter;
    case PointerEventKind::Exit: return pointerExit;
  }
  return pointerDown;
}

unsigned EventTrigger::pointerEvents() const {
  unsigned mask = 0;
  for (unsigned k = 0; k < 8; ++k) {
    const auto kind = static_cast<PointerEventKind>(k);
    if (!actions(kind).empty() || !events_[k].empty()) mask |= pointerBit(kind);
  }
  return mask;
}

void EventTrigger::onPointerEvent(const PointerEvent& e) {
  actions(e.kind).run();
  events_[static_cast<std::size_t>(e.kind)](e);
}

WH_REGISTER_COMPONENT(EventTrigger, [](auto& t) {
  t.field("pointerDown", &EventTrigger::pointerDown);
  t.field("pointerUp", &EventTrigger::pointerUp);
  t.field("pointerClick", &EventTrigger::pointerClick);
  t.field("beginDrag", &EventTrigger::beginDrag);
  t.field("drag", &EventTrigger::drag);
  t.field("endDrag", &EventTrigger::endDrag);
  t.field("pointerEnter", &EventTrigger::pointerEnter);
  t.field("pointerExit", &EventTrigger::pointerExit);
});

}  // namespace wh
