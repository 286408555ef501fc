#pragma once
// VaporGenerator: a condensation trail that fades in with height. Its line's
// start colour is white with opacity a, its end colour clear:
//   a = 0 at or below trailStart, 1 above trailFull, and in between the
//   fraction of the way from trailStart to trailFull (a linear ramp).
// When trailFull ≤ trailStart the trail appears at once above trailStart.
//
// On a trail node it colours that node's line. On an aircraft's root (the
// game scene adds it there, since the prefabs are also flown without the
// player components) it colours the lines of the root's children named
// "Vapour…", each by its own height.
#include "engine/core/Component.h"

#include <vector>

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

 private:
  void colour(LineRenderer& line) const;
  std::vector<LineRenderer*> vapour_;  ///< the children's lines, when on an aircraft's root
};

}  // namespace wh
