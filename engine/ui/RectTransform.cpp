#include "engine/ui/RectTransform.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"

#include <atomic>

namespace wh {

namespace {
// Scene files are read into nodes on the loader's worker thread.
std::atomic<std::uint64_t> g_layoutGeneration{0};
}  // namespace

void RectTransform::layoutChanged() { g_layoutGeneration.fetch_add(1, std::memory_order_relaxed); }
std::uint64_t RectTransform::layoutGeneration() { return g_layoutGeneration.load(std::memory_order_relaxed); }

void RectTransform::getWorldCorners(Vec3 out[4]) const {
  const Node* n = node();
  const Vec3 local[4] = {{rect_.x, rect_.y, 0},
                         {rect_.x, rect_.yMax(), 0},
                         {rect_.xMax(), rect_.yMax(), 0},
                         {rect_.xMax(), rect_.y, 0}};
  for (int i = 0; i < 4; ++i) out[i] = n ? n->transformPoint(local[i]) : local[i];
}

Vec3 RectTransform::worldCenter() const {
  const Vec3 c{rect_.x + rect_.w * 0.5f, rect_.y + rect_.h * 0.5f, 0};
  return node() ? node()->transformPoint(c) : c;
}

void RectTransform::changed() {
  if (hasWritten_)
    if (const Node* n = node()) written_ = {n->localPosition().x, n->localPosition().y};
  layoutChanged();
}

void RectTransform::setSize(Vec2 size) {
  // The anchor box's own size is size - sizeDelta as of the last layout.
  const Vec2 anchorBox = Vec2{rect_.w, rect_.h} - sizeDelta;
  sizeDelta = size - anchorBox;
  rect_.w = size.x;
  rect_.h = size.y;
  rect_.x = -pivot.x * size.x;
  rect_.y = -pivot.y * size.y;
  layoutChanged();  // the place is untouched: a pending move of the node still counts
}

void RectTransform::set(Vec2 aMin, Vec2 aMax, Vec2 pivotFraction, Vec2 sizeDeltaUnits, Vec2 position) {
  anchorMin = aMin;
  anchorMax = aMax;
  pivot = pivotFraction;
  sizeDelta = sizeDeltaUnits;
  anchoredPosition = position;
  changed();
}

void RectTransform::stretch(float margin) {
  set({0, 0}, {1, 1}, {0.5f, 0.5f}, {-2 * margin, -2 * margin}, {0, 0});
}

bool RectTransform::screenToLocal(Vec2 screen, Vec2& local) const {
  if (!node()) return false;
  const Mat4 inv = node()->worldToLocal();
  const Vec3 o = wh::transformPoint(inv, Vec3{screen.x, screen.y, -1000.0f});
  const Vec3 d = wh::transformVector(inv, Vec3{0, 0, 1});
  if (std::fabs(d.z) < 1e-6f) return false;
  const float t = -o.z / d.z;
  local = {o.x + d.x * t, o.y + d.y * t};
  return true;
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
  Vec2 p;
  return screenToLocal(screen, p) && rect_.contains(p);
}

void RectTransform::layoutIn(const LocalRect& parent) {
  Node* n = node();
  if (!n) return;
  const Vec3 lp = n->localPosition();
  if (hasWritten_ && (lp.x != written_.x || lp.y != written_.y))
    anchoredPosition += Vec2{lp.x, lp.y} - written_;
  const Vec2 pMin{parent.x, parent.y};
  const Vec2 pSize{parent.w, parent.h};
  const Vec2 boxMin = pMin + anchorMin * pSize;
  const Vec2 boxMax = pMin + anchorMax * pSize;
  const Vec2 size = (boxMax - boxMin) + sizeDelta;
  const Vec2 at = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
  rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  if (lp.x != at.x || lp.y != at.y) n->setLocalPosition({at.x, at.y, lp.z});
  written_ = at;
  hasWritten_ = true;
}

void RectTransform::layoutAsRoot(Vec2 size) {
  pivot = {0.5f, 0.5f};
  sizeDelta = size;
  rect_ = {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
  hasWritten_ = false;
}

RectTransform& rectTransformOf(Node& node) {
  if (auto* r = node.getComponent<RectTransform>()) return *r;
  return *node.addComponent<RectTransform>();
}

WH_REGISTER_COMPONENT(RectTransform, [](auto& t) {
  t.field("anchorMin", &RectTransform::anchorMin);
  t.field("anchorMax", &RectTransform::anchorMax);
  t.field("pivot", &RectTransform::pivot);
  t.field("sizeDelta", &RectTransform::sizeDelta);
  t.field("anchoredPosition", &RectTransform::anchoredPosition);
});

}  // namespace wh
