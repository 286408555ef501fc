#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <unordered_map>

namespace wh {

namespace {

/// `c` as a T, or null. Every control asks this of the components on its node
/// and on every node above it, every frame; a dynamic_cast across the shared
/// libraries compares type names as strings, so the answer is kept per
/// registered type.
template <typename T>
T* as(Component& c) {
  if (c.isDestroyed()) return nullptr;
  const ComponentType* type = c.type();
  if (!type) return dynamic_cast<T*>(&c);
  static std::unordered_map<const ComponentType*, bool> known;
  auto [it, fresh] = known.try_emplace(type, false);
  if (fresh) it->second = dynamic_cast<T*>(&c) != nullptr;
  return it->second ? static_cast<T*>(&c) : nullptr;
}

}  // namespace

void Selectable::awake() { rectTransformOf(*node()); }

void Selectable::onEnable() {
  if (Engine* e = engine()) e->system<CanvasSystem>().enlist(*this);
}

void Selectable::onDisable() {
  pressed_ = false;
  hovered_ = false;
  if (enlistedIn_) enlistedIn_->dismiss(*this);
}

Selectable::~Selectable() {
  if (enlistedIn_) enlistedIn_->dismiss(*this);
}

bool Selectable::isInteractable() const {
  if (!interactable) return false;
  // Asked every frame by the transitions: the groups are visited without building a list.
  bool blocked = false;
  for (const Node* n = node(); n && !blocked; n = n->parent()) {
    bool stop = false;
    for (const auto& c : n->components()) {
      const CanvasGroup* g = as<CanvasGroup>(*c);
      if (!g || !g->enabled()) continue;
      blocked = blocked || !g->interactable;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return !blocked;
}

Graphic* Selectable::target() const {
  if (targetGraphic) return targetGraphic;
  if (!node()) return nullptr;
  for (const auto& c : node()->components())
    if (Image* image = as<Image>(*c)) return image;
  return nullptr;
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
