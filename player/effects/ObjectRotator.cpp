/*
 * Turns its node by speed times the frame's game time; the target is only a switch and is not
 * moved. At 90 °/s a 0.02 s frame turns it 1.8°.
 */
#include "player/effects/ObjectRotator.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void ObjectRotator::start() { myTransform = node(); }

void ObjectRotator::update() {
  if (!target || !myTransform) return;
  myTransform->rotate(speed * engine()->time().deltaTime);
}

WH_REGISTER_COMPONENT(ObjectRotator, [](auto& t) {
  t.field("target", &ObjectRotator::target);
  t.field("speed", &ObjectRotator::speed);
});

}  // namespace wh
