/*
 * Replaces the node's local rotation with a scaled copy of its own yaw on each fixed step.
 */
#include "player/aircraft/FrontWheelCorrection.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void FrontWheelCorrection::fixedUpdate() {
  Node& n = *node();
  n.setLocalEulerAngles(Vec3(0.0f, n.localEulerAngles().y * correction, 0.0f));
  const float y = n.localEulerAngles().y;
  // With the factor −0.5, a yaw of 300° gives −150°, reads back as 210° and ends at 390°, the same
  // as 30°.
  if (y > 100.0f && y < 250.0f) n.setLocalEulerAngles(Vec3(0.0f, y + 180.0f, 0.0f));
}

WH_REGISTER_COMPONENT(FrontWheelCorrection, [](auto& t) {
  t.field("correction", &FrontWheelCorrection::correction);
});

}  // namespace wh
