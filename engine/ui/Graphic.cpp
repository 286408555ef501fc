#include "engine/ui/Graphic.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace wh {

void Graphic::awake() { rectTransformOf(*node()); }

void Graphic::draw(UiDrawContext&, const RectTransform&, const Vec2[4]) {}

bool Graphic::axisAligned(const Vec2 c[4], UiRect& out) {
  // corners: bottom-left, top-left, top-right, bottom-right (screen, y down)
  const float eps = 0.01f;
  const bool aligned = std::fabs(c[0].x - c[1].x) < eps && std::fabs(c[2].x - c[3].x) < eps &&
                       std::fabs(c[1].y - c[2].y) < eps && std::fabs(c[0].y - c[3].y) < eps &&
                       c[0].x <= c[3].x && c[1].y <= c[0].y;
  const float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
  const float maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  const float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
  const float maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  out = {minX, minY, maxX - minX, maxY - minY};
  return aligned;
}

WH_REGISTER_COMPONENT(Graphic, [](auto& t) {
  t.field("color", &Graphic::color);
  t.field("raycastTarget", &Graphic::raycastTarget);
});

}  // namespace wh
