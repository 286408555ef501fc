#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"

namespace wh {

float Canvas::scaleFor(int w, int h) const {
  if (!scaleWithScreenSize) return constantScale > 0 ? constantScale : 1.0f;
  if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const float logW = std::log2(static_cast<float>(w) / referenceResolution.x);
  const float logH = std::log2(static_cast<float>(h) / referenceResolution.y);
  return std::exp2(lerpUnclamped(logW, logH, clamp01(matchWidthOrHeight)));
}

void Canvas::fitOrientation(int w, int h) {
  if (w >= h) {
    referenceResolution = {1280.0f, 720.0f};
    matchWidthOrHeight = 1.0f;
  } else {
    referenceResolution = {720.0f, 1280.0f};
    matchWidthOrHeight = 0.0f;
  }
  scaleWithScreenSize = true;
  RectTransform::layoutChanged();
}

bool Canvas::isRootCanvas() const {
  for (Node* n = node() ? node()->parent() : nullptr; n; n = n->parent())
    if (n->getComponent<Canvas>()) return false;
  return true;
}

Canvas::~Canvas() {
  if (enlistedIn_) enlistedIn_->dismiss(*this);
}

void Canvas::awake() { rectTransformOf(*node()); }

void Canvas::onEnable() {
  if (Engine* e = engine()) e->system<CanvasSystem>().enlist(*this);
}

void Canvas::onDisable() {
  if (enlistedIn_) enlistedIn_->dismiss(*this);
}

void Canvas::update() {
  if (Engine* e = engine()) e->system<CanvasSystem>().processPointers();
}

WH_REGISTER_COMPONENT(Canvas, [](auto& t) {
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
  t.field("constantScale", &Canvas::constantScale);
  t.field("sortingOrder", &Canvas::sortingOrder);
});

}  // namespace wh
