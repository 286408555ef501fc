/*
 * Reads the throttle each frame and turns every propeller by the same angle.
 */
#include "player/effects/PropellorAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "player/aircraft/ThrottleReplicator.h"

namespace wh {

void PropellorAnimation::start() {
  // A replicator already set is kept; the lookup only fills a gap.
  if (!replicator) replicator = node()->getComponent<ThrottleReplicator>();
}

void PropellorAnimation::update() {
  if (replicator) throttle = replicator->throttle;
  // Without a replicator the throttle keeps its own value. At 0.5 and a 0.02 s frame the step is
  // 2000 · 0.02 = 40°.
  const float turn = engine()->time().deltaTime * (kIdleRate + kThrottleRate * throttle);
  for (Node* p : propellors)
    if (p) p->rotate(Vec3(0, 0, turn));
}

WH_REGISTER_COMPONENT(PropellorAnimation, [](auto& t) {
  t.field("propellors", &PropellorAnimation::propellors);
  t.field("throttle", &PropellorAnimation::throttle);
  t.field("replicator", &PropellorAnimation::replicator);
});

}  // namespace wh
