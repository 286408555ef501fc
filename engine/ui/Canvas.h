#pragma once
// Root of a screen-space user interface. A root Canvas (no Canvas above it)
// covers the screen: its node is placed at the screen centre and scaled so that
// one canvas unit is `scaleFactor()` screen pixels; below it, world space is
// screen pixels (origin bottom-left). A Canvas below another Canvas is an
// ordinary node of the outer one.
//
// Scale: with `scaleWithScreenSize`, the factor blends (logarithmically) the
// width ratio and the height ratio of the screen to `referenceResolution`:
// `matchWidthOrHeight` 0 matches width, 1 matches height. Otherwise the factor
// is `constantScale`. Draw order: canvases by `sortingOrder` (lower first),
// then scene order; within a canvas, hierarchy order (parents before children,
// earlier siblings first).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wh {

class CanvasSystem;

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280.0f, 720.0f};  ///< canvas units
  float matchWidthOrHeight = 1.0f;            ///< 0 width .. 1 height
  bool scaleWithScreenSize = true;
  float constantScale = 1.0f;  ///< screen pixels per canvas unit when not scaling with the screen
  int sortingOrder = 0;

  /// Screen pixels per canvas unit for a screen of w × h pixels.
  float scaleFor(int screenWidth, int screenHeight) const;
  /// The factor of the last layout.
  float scaleFactor() const { return scaleFactor_; }
  /// Landscape screens match height with 1280 × 720, portrait screens match
  /// width with 720 × 1280.
  void fitOrientation(int screenWidth, int screenHeight);
  bool isRootCanvas() const;

  ~Canvas() override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  /// Runs the pointer routing (once per frame for all canvases).
  void update() override;

 private:
  friend class CanvasSystem;
  float scaleFactor_ = 1.0f;
  CanvasSystem* enlistedIn_ = nullptr;  ///< the system that lists it while enabled
};

}  // namespace wh
