#pragma once
// Landscape and portrait layout of a screen canvas. OrientationLayout, on a
// root Canvas, follows the window: at 1280×720-like sizes the canvas matches
// a 1280×720 reference by height, at portrait sizes a 720×1280 reference by
// width, so one canvas unit is about one reference pixel either way. Each
// PortraitRect below it holds the rectangle its node takes in portrait; the
// node's own RectTransform values (read when the layout starts) are the
// landscape ones. They are applied again only when the window's size changes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace wh {

class Canvas;
class RectTransform;

class PortraitRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};       ///< canvas units
  Vec2 anchoredPosition{0.0f, 0.0f};    ///< canvas units

  /// Puts the node in its portrait (true) or landscape rectangle.
  void apply(bool portrait);

 private:
  friend class OrientationLayout;
  void remember();
  Vec2 landAnchorMin_{0.5f}, landAnchorMax_{0.5f}, landPivot_{0.5f}, landSize_{100.0f}, landPos_{0.0f};
  bool remembered_ = false;
};

class OrientationLayout : public Component {
 public:
  bool isPortrait() const { return portrait_; }
  /// Lays the canvas out for a w × h window now (px).
  void fit(int width, int height);

  void start() override;
  void update() override;

 private:
  std::vector<PortraitRect*> rects_;
  int width_ = 0, height_ = 0;
  bool portrait_ = false;
};

}  // namespace wh
