#include "engine/ui/ScrollView.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace wh {

void ScrollView::awake() { rectTransformOf(*node()); }

Node* ScrollView::view() const { return viewport ? viewport : node(); }

bool ScrollView::bounds(Vec2& viewMin, Vec2& viewSize, Vec2& contentMin, Vec2& contentSize) const {
  if (!content) return false;
  auto* v = view()->getComponent<RectTransform>();
  auto* c = content->getComponent<RectTransform>();
  if (!v || !c) return false;
  viewMin = {v->rect().x, v->rect().y};
  viewSize = v->size();
  const Vec3 p = content->localPosition();
  contentMin = Vec2{p.x, p.y} + Vec2{c->rect().x, c->rect().y};
  contentSize = c->size();
  return true;
}

Vec2 ScrollView::normalizedPosition() const {
  Vec2 vMin, vSize, cMin, cSize;
  if (!bounds(vMin, vSize, cMin, cSize)) return {0, 1};
  Vec2 out{0, 1};
  for (int a = 0; a < 2; ++a) {
    const float hidden = cSize[a] - vSize[a];
    out[a] = hidden > 0 ? clamp01((vMin[a] - cMin[a]) / hidden) : (a == 0 ? 0.0f : 1.0f);
  }
  return out;
}

void ScrollView::setNormalizedPosition(Vec2 position) {
  pending_ = {clamp01(position.x), clamp01(position.y)};
  hasPending_ = true;
  RectTransform::layoutChanged();
}

bool ScrollView::afterLayout() {
  Vec2 vMin, vSize, cMin, cSize;
  if (!bounds(vMin, vSize, cMin, cSize)) return false;
  Vec2 target = cMin;
  for (int a = 0; a < 2; ++a) {
    const float hidden = std::max(0.0f, cSize[a] - vSize[a]);
    if (hasPending_) {
      target[a] = vMin[a] - pending_[a] * hidden;
    } else if (hidden > 0) {
      target[a] = clamp(cMin[a], vMin[a] - hidden, vMin[a]);
    } else {
      // Content smaller than the view: top-left aligned.
      target[a] = a == 0 ? vMin[a] : vMin[a] + vSize[a] - cSize[a];
    }
  }
  hasPending_ = false;
  const Vec2 move = target - cMin;
  if (std::fabs(move.x) < 1e-4f && std::fabs(move.y) < 1e-4f) return false;
  auto& c = rectTransformOf(*content);
  c.anchoredPosition += move;
  c.changed();
  return true;
}

unsigned ScrollView::pointerEvents() const {
  return pointerBit(PointerEventKind::BeginDrag) | pointerBit(PointerEventKind::Drag) |
         pointerBit(PointerEventKind::EndDrag);
}

void ScrollView::onPointerEvent(const PointerEvent& e) {
  if (e.kind != PointerEventKind::Drag || !content) return;
  float scale = 1.0f;
  for (Node* n = node(); n; n = n->parent())
    if (auto* c = n->getComponent<Canvas>(); c && c->isRootCanvas()) scale = c->scaleFactor();
  Vec2 d = e.delta / std::max(scale, 1e-6f);
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  auto& c = rectTransformOf(*content);
  c.anchoredPosition += d;
  c.changed();
}

WH_REGISTER_COMPONENT(ScrollView, [](auto& t) {
  t.field("content", &ScrollView::content);
  t.field("viewport", &ScrollView::viewport);
  t.field("horizontal", &ScrollView::horizontal);
  t.field("vertical", &ScrollView::vertical);
  t.op("ScrollToTop", &ScrollView::ScrollToTop);
});

}  // namespace wh
