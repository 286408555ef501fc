/*
 * Sets the opacity of trail lines from their world height every frame. The node's own line comes
 * first; only without one are the children's lines used.
 */
#include "player/effects/VaporGenerator.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/LineRenderer.h"

namespace wh {

float VaporGenerator::opacityAt(float y) const {
  const float start = static_cast<float>(trailStart);
  const float full = static_cast<float>(trailFull);
  // This test must come first: when trailFull ≤ trailStart, every height above start then meets
  // the next one, and the division never sees a span of 0. With 100 and 250, y = 175 gives 0.5.
  if (y <= start) return 0.0f;
  if (y >= full) return 1.0f;
  return (y - start) / (full - start);
}

void VaporGenerator::start() {
  if (!trailMat) trailMat = node()->getComponent<LineRenderer>();
}

void VaporGenerator::colour(LineRenderer& line) const {
  line.startColor = Vec4(1, 1, 1, opacityAt(line.node()->position().y));
  line.endColor = Vec4(0, 0, 0, 0);
}

void VaporGenerator::update() {
  // The flight model makes a trail's line when it starts, which may come after this start.
  if (!trailMat) trailMat = node()->getComponent<LineRenderer>();
  if (trailMat) {
    colour(*trailMat);
    return;
  }
  // The search repeats each frame until it finds a line; after that the list stays as it is and
  // destroyed lines are skipped.
  if (vapour_.empty())
    for (int i = 0; i < node()->childCount(); ++i)
      if (Node* c = node()->child(i); c->name().starts_with("Vapour"))
        if (auto* line = c->getComponent<LineRenderer>()) vapour_.push_back(line);
  for (LineRenderer* line : vapour_)
    if (!line->isDestroyed()) colour(*line);
}

WH_REGISTER_COMPONENT(VaporGenerator, [](auto& t) {
  t.field("trailStart", &VaporGenerator::trailStart);
  t.field("trailFull", &VaporGenerator::trailFull);
  t.field("trailMat", &VaporGenerator::trailMat);
});

}  // namespace wh
