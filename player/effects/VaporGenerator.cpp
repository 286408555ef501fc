#include "player/effects/VaporGenerator.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/LineRenderer.h"

namespace wh {

float VaporGenerator::opacityAt(float y) const {
  const float start = static_cast<float>(trailStart);
  const float full = static_cast<float>(trailFull);
  if (y <= start) return 0.0f;
  if (y >= full) return 1.0f;
  return (y - start) / (full - start);
}

void VaporGenerator::start() {
  if (!trailMat) trailMat = node()->getComponent<LineRenderer>();
}

void VaporGenerator::update() {
  // The flight model makes a trail's line when it starts, which may come after this start.
  if (!trailMat) trailMat = node()->getComponent<LineRenderer>();
  if (!trailMat) return;
  trailMat->startColor = Vec4(1, 1, 1, opacityAt(node()->position().y));
  trailMat->endColor = Vec4(0, 0, 0, 0);
}

WH_REGISTER_COMPONENT(VaporGenerator, [](auto& t) {
  t.field("trailStart", &VaporGenerator::trailStart);
  t.field("trailFull", &VaporGenerator::trailFull);
  t.field("trailMat", &VaporGenerator::trailMat);
});

}  // namespace wh
