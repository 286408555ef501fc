#include "engine/ui/Selectable.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace wh {

void Selectable::awake() { rectTransformOf(*node()); }

void Selectable::onDisable() {
  pressed_ = false;
  hovered_ = false;
}

bool Selectable::isInteractable() const {
  if (!interactable) return false;
  // Asked every frame by the transitions: the groups are visited without building a list.
  bool blocked = false;
  for (const Node* n = node(); n && !blocked; n = n->parent()) {
    bool stop = false;
    n->forEachComponent<CanvasGroup>([&](CanvasGroup& g) {
      if (!g.enabled()) return;
      blocked = blocked || !g.interactable;
      stop = stop || g.ignoreParentGroups;
    });
    if (stop) break;
  }
  return !blocked;
}

Graphic* Selectable::target() const {
  if (targetGraphic) return targetGraphic;
  return node() ? node()->getComponent<Image>() : nullptr;
}

Vec4 Selectable::currentTransitionColor() const {
  if (!isInteractable()) return disabledColor;
  if (pressed_) return pressedColor;
  if (hovered_) return highlightedColor;
  return normalColor;
}

unsigned Selectable::pointerEvents() const {
  return pointerBit(PointerEventKind::Down) | pointerBit(PointerEventKind::Up) |
         pointerBit(PointerEventKind::Enter) | pointerBit(PointerEventKind::Exit);
}

void Selectable::onPointerEvent(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEventKind::Down: pressed_ = isInteractable(); break;
    case PointerEventKind::Up: pressed_ = false; break;
    case PointerEventKind::Enter: hovered_ = true; break;
    case PointerEventKind::Exit: hovered_ = false; break;
    default: break;
  }
  refresh();
}

void Selectable::refresh() {
  if (Graphic* g = target()) g->setTint(currentTransitionColor());
}

WH_REGISTER_COMPONENT(Selectable, [](auto& t) {
  t.field("interactable", &Selectable::interactable);
  t.field("targetGraphic", &Selectable::targetGraphic);
  t.field("normalColor", &Selectable::normalColor);
  t.field("highlightedColor", &Selectable::highlightedColor);
  t.field("pressedColor", &Selectable::pressedColor);
  t.field("disabledColor", &Selectable::disabledColor);
  t.op("SetInteractable", &Selectable::setInteractable);
});

}  // namespace wh
