/*
 * Captures the node's world height at start and, depending on the viewer's height, pins the node
 * to it each frame.
 */
#include "flight/effects/GSAreaHeight.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void GSAreaHeight::start() { baseHeight = node()->position().y; }

void GSAreaHeight::update() {
  if (!viewer || viewer->position().y > baseHeight) return;
  Vec3 p = node()->position();
  // Overwrites y in both directions, so a node that has risen is lowered too.
  p.y = baseHeight;
  node()->setPosition(p);
}

WH_REGISTER_COMPONENT(GSAreaHeight, [](auto& t) {
  t.field("coefHeight", &GSAreaHeight::coefHeight);
  t.field("viewer", &GSAreaHeight::viewer);
})

}  // namespace wh
