/*
 * Finds the aircraft once, then eases a float towards its throttle channel every frame.
 */
#include "player/aircraft/ThrottleReplicator.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "flight/aircraft/GAircraft.h"

namespace wh {

void ThrottleReplicator::start() {
  if (!aircraft) aircraft = node()->getComponentInParent<GAircraft>();
}

void ThrottleReplicator::update() {
  if (!aircraft) return;
  const float target = aircraft->inputThrottle_output;
  // A 0.02 s frame closes 0.4 % of the gap (0.02 · 0.2); a frame of 5 s or more closes all of it.
  if (throttle != target)
    throttle += (target - throttle) * clamp01(engine()->time().deltaTime * kRate);
}

WH_REGISTER_COMPONENT(ThrottleReplicator, [](auto& t) {
  t.field("aircraft", &ThrottleReplicator::aircraft);
  t.field("throttle", &ThrottleReplicator::throttle);
});

}  // namespace wh
