#include "engine/ui/Text.h"

#include "engine/core/EnumNames.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/NumberFormats.h"
#include "engine/ui/RectTransform.h"

WH_ENUM_NAMES(wh::UiTextAlign, {{wh::UiTextAlign::UpperLeft, "UpperLeft"},
                                {wh::UiTextAlign::UpperCenter, "UpperCenter"},
                                {wh::UiTextAlign::UpperRight, "UpperRight"},
                                {wh::UiTextAlign::MiddleLeft, "MiddleLeft"},
                                {wh::UiTextAlign::MiddleCenter, "MiddleCenter"},
                                {wh::UiTextAlign::MiddleRight, "MiddleRight"},
                                {wh::UiTextAlign::LowerLeft, "LowerLeft"},
                                {wh::UiTextAlign::LowerCenter, "LowerCenter"},
                                {wh::UiTextAlign::LowerRight, "LowerRight"}})

namespace wh {

void Text::SetNumber(float value) {
  text = numberFormat.empty() ? formatShortDecimal(value) : formatNumber(value, numberFormat);
}

TextSize Text::preferredSize(float maxWidth) const {
  return FontMetrics::current().measure(text, fontSize, wrap ? maxWidth : 0.0f);
}

void Text::draw(UiDrawContext& ctx, const RectTransform&, const Vec2 corners[4]) {
  if (text.empty()) return;
  const UiColor col = toUi(effectiveColor(), ctx.alpha);
  if (col.a <= 0.0f) return;
  UiRect r;
  Graphic::axisAligned(corners, r);
  ctx.list.text(r, text, fontSize * ctx.scale, col, alignment, wrap);
}

WH_REGISTER_COMPONENT(Text, [](auto& t) {
  t.base("Graphic");
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("alignment", &Text::alignment);
  t.field("wrap", &Text::wrap);
  t.field("fitHeight", &Text::fitHeight);
  t.field("numberFormat", &Text::numberFormat);
  t.op("SetText", &Text::SetText);
  t.op("SetNumber", &Text::SetNumber);
});

}  // namespace wh
