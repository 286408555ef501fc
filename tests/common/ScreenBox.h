#pragma once
// A widget's rectangle on the screen, for tests that check a layout: what
// leaves the screen and what covers what.
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace wh::testing {

struct ScreenBox {
  std::string name;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;  // px, origin bottom-left
  void add(float x, float y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool inside(float w, float h) const { return x0 >= -0.5f && y0 >= -0.5f && x1 <= w + 0.5f && y1 <= h + 0.5f; }
  bool inside(const ScreenBox& o) const {
    return x0 >= o.x0 - 0.5f && y0 >= o.y0 - 0.5f && x1 <= o.x1 + 0.5f && y1 <= o.y1 + 0.5f;
  }
};

inline std::ostream& operator<<(std::ostream& os, const ScreenBox& b) {
  return os << b.name << " [" << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1 << "]";
}

/// Adds the node's rectangle and every active rectangle below it (labels above buttons).
inline void addRects(const Node& n, ScreenBox& box) {
  if (!n.activeInHierarchy()) return;
  if (const auto* rt = n.getComponent<RectTransform>()) {
    Vec3 c[4];
    rt->getWorldCorners(c);
    for (const Vec3& p : c) box.add(p.x, p.y);
  }
  for (const auto& child : n.children()) addRects(*child, box);
}

}  // namespace wh::testing
