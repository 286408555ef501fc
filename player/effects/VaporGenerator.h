#pragma once
// VaporGenerator: a condensation trail that fades in with height. Its line's
// start colour is white with opacity a, its end colour clear:
//   a = 0 at or below trailStart, 1 above trailFull, and in between the
//   fraction of the way from trailStart to trailFull (a linear ramp).
// When trailFull ≤ trailStart the trail appears at once above trailStart.
#include "engine/core/Component.h"

namespace wh {

class LineRenderer;

class VaporGenerator : public Component {
 public:
  int trailStart = 100;               ///< m of world height, still invisible
  int trailFull = 250;                ///< m of world height, fully opaque from here
  LineRenderer* trailMat = nullptr;   ///< the line it colours; its own node's when not set

  /// Opacity 0..1 at world height y (m).
  float opacityAt(float y) const;

  void start() override;
  void update() override;
};

}  // namespace wh
