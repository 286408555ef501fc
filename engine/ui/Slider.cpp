#include "engine/ui/Slider.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ActionValue.h"
#include "engine/ui/RectTransform.h"

WH_ENUM_NAMES(wh::SliderDirection, {{wh::SliderDirection::LeftToRight, "LeftToRight"},
                                    {wh::SliderDirection::RightToLeft, "RightToLeft"},
                                    {wh::SliderDirection::BottomToTop, "BottomToTop"},
                                    {wh::SliderDirection::TopToBottom, "TopToBottom"}})

namespace wh {

float Slider::clampValue(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setValueWithoutNotify(float v) {
  value = clampValue(v);
  refresh();
}

void Slider::setValue(float v) {
  const float nv = clampValue(v);
  if (nv == value) return;
  value = nv;
  refresh();
  runActionsWithValue(onValueChanged, Json(value));
  valueChanged(value);
}

float Slider::normalizedValue() const {
  if (minValue == maxValue) return 0.0f;
  return inverseLerp(minValue, maxValue, value);
}

void Slider::setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * clamp01(n)); }

unsigned Slider::pointerEvents() const {
  return Selectable::pointerEvents() | pointerBit(PointerEventKind::BeginDrag) | pointerBit(PointerEventKind::Drag) |
         pointerBit(PointerEventKind::EndDrag);
}

void Slider::setFromPointer(Vec2 screen) {
  Node* area = node();
  if (handleRect && handleRect->parent()) area = handleRect->parent();
  else if (fillRect && fillRect->parent()) area = fillRect->parent();
  auto* rt = area->getComponent<RectTransform>();
  Vec2 local;
  if (!rt || !rt->screenToLocal(screen, local)) return;
  const LocalRect& r = rt->rect();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  float n = horizontal ? (r.w > 0 ? (local.x - r.x) / r.w : 0.0f) : (r.h > 0 ? (local.y - r.y) / r.h : 0.0f);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1.0f - n;
  setNormalizedValue(n);
}

void Slider::onPointerEvent(const PointerEvent& e) {
  Selectable::onPointerEvent(e);
  if (!isInteractable()) return;
  if (e.kind == PointerEventKind::Down || e.kind == PointerEventKind::BeginDrag ||
      e.kind == PointerEventKind::Drag)
    setFromPointer(e.position);
}

void Slider::refresh() {
  Selectable::refresh();
  value = clampValue(value);
  const float n = normalizedValue();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  // Refreshed every frame: the layout hears of the anchors only when they move.
  auto place = [](RectTransform& r, Vec2 aMin, Vec2 aMax) {
    if (r.anchorMin == aMin && r.anchorMax == aMax) return;
    r.anchorMin = aMin;
    r.anchorMax = aMax;
    r.changed();
  };
  if (fillRect) {
    Vec2 aMin{0, 0}, aMax{1, 1};
    if (reversed)
      aMin[axis] = 1.0f - n;
    else
      aMax[axis] = n;
    place(rectTransformOf(*fillRect), aMin, aMax);
  }
  if (handleRect) {
    Vec2 aMin{0, 0}, aMax{1, 1};
    aMin[axis] = aMax[axis] = reversed ? 1.0f - n : n;
    place(rectTransformOf(*handleRect), aMin, aMax);
  }
}

WH_REGISTER_COMPONENT(Slider, [](auto& t) {
  t.base("Selectable");
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("value", &Slider::value);
  t.field("wholeNumbers", &Slider::wholeNumbers);
  t.field("direction", &Slider::direction);
  t.field("fillRect", &Slider::fillRect);
  t.field("handleRect", &Slider::handleRect);
  t.field("onValueChanged", &Slider::onValueChanged);
  t.op("SetValue", &Slider::SetValue);
});

}  // namespace wh
