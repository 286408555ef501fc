/*
 * Switches a canvas and its registered rectangles between two layouts. OrientationLayout collects
 * the PortraitRects once at start, compares the screen size with the last one each frame, and
 * calls fit() on a difference. Each PortraitRect keeps both sets of values and writes one to its
 * node.
 */
#include "player/hud/OrientationLayout.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace wh {

void PortraitRect::remember() {
  // Reading again after portrait was applied would save the portrait values as the landscape ones.
  if (remembered_) return;
  RectTransform& rt = rectTransformOf(*node());
  landAnchorMin_ = rt.anchorMin;
  landAnchorMax_ = rt.anchorMax;
  landPivot_ = rt.pivot;
  landSize_ = rt.sizeDelta;
  landPos_ = rt.anchoredPosition;
  remembered_ = true;
}

void PortraitRect::apply(bool portrait) {
  remember();
  RectTransform& rt = rectTransformOf(*node());
  if (portrait) rt.set(anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition);
  else rt.set(landAnchorMin_, landAnchorMax_, landPivot_, landSize_, landPos_);
}

void OrientationLayout::start() {
  rects_ = node()->getComponentsInChildren<PortraitRect>(true);
  // Must precede update(), which may apply portrait at once.
  for (PortraitRect* r : rects_) r->remember();
  update();
}

void OrientationLayout::update() {
  const Screen* screen = engine()->findSystem<Screen>();
  if (!screen) return;
  if (screen->width != width_ || screen->height != height_) fit(screen->width, screen->height);
}

void OrientationLayout::fit(int width, int height) {
  width_ = width;
  height_ = height;
  if (Canvas* c = node()->getComponent<Canvas>()) c->fitOrientation(width, height);
  // A square window, such as 800 × 800, counts as landscape.
  portrait_ = height > width;
  const bool portrait = portrait_;
  for (PortraitRect* r : rects_) r->apply(portrait);
}

WH_REGISTER_COMPONENT(PortraitRect, [](auto& t) {
  t.field("anchorMin", &PortraitRect::anchorMin);
  t.field("anchorMax", &PortraitRect::anchorMax);
  t.field("pivot", &PortraitRect::pivot);
  t.field("sizeDelta", &PortraitRect::sizeDelta);
  t.field("anchoredPosition", &PortraitRect::anchoredPosition);
});

WH_REGISTER_COMPONENT(OrientationLayout, [](auto&) {});

}  // namespace wh
