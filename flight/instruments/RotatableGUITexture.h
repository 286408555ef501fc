#pragma once
// RotatableGUITexture: a screen picture turned by `angle` degrees about its
// centre. The node's local position is its place in viewport units (x, y in
// 0..1 from the bottom-left; z, floored, is the drawing depth).
//
// Layout (refresh: at start and, with autoRefresh, before every draw), in
// screen pixels with y downwards for a w × h screen:
//   rect = (pixelInset.x + w × x, h × (1 − y) − pixelInset.y − pixelInset.height,
//           pixelInset.width, pixelInset.height), pivot = the rect's centre.
// The drawn colour is `color` × 2 on all four channels, so 0.5 leaves the picture as it is.
// While enabled it adds its draw record to the screen's draw list (over the
// canvases) as a turned quad of the content picture `texture` (untextured when empty).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

#include <cstdint>

#include <string>

namespace wh {

struct GuiTextureDraw {
  Vec4 rect{0};   ///< px: x, y of the top-left corner, width, height
  Vec2 pivot{0};  ///< px, the centre the picture turns about
  float angle = 0.0f;  ///< degrees
  Vec4 color{1};  ///< rgba multiplier
  int depth = 0;
  std::string texture;
};

class RotatableGUITexture : public Component {
 public:
  float angle = 0.0f;  ///< degrees, clockwise on screen
  std::string texture;
  Vec4 color{0.5f, 0.5f, 0.5f, 0.5f};
  Vec4 pixelInset{0, 0, 128, 128};  ///< px: x, y, width, height
  int leftBorder = 0, rightBorder = 0, topBorder = 0, bottomBorder = 0;  ///< stored, not used
  bool autoRefresh = true;

  Vec4 rect{0};   ///< px, from the last refresh
  Vec2 pivot{0};  ///< px

  void refresh(int screenWidth, int screenHeight);
  /// What the screen pass draws this frame (refreshed first with autoRefresh).
  GuiTextureDraw draw(int screenWidth, int screenHeight);

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void addTo(UiDrawList& list, int screenWidth, int screenHeight);
  std::uint64_t drawHook_ = 0;
};

}  // namespace wh
