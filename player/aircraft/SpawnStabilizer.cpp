/*
 * Swaps the body's angular drag for a limited time; the timer, onDisable() and onDestroy() all end
 * it through restore(), with body_ marking that a saved value is waiting.
 */
#include "player/aircraft/SpawnStabilizer.h"

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

namespace wh {

void SpawnStabilizer::start() {
  Rigidbody* body = node()->getComponent<Rigidbody>();
  if (!body) return;
  savedAngularDrag_ = body->angularDrag;
  body->angularDrag = kInfinity;
  body_ = body;
  startRoutine(stabilize());
}

Routine SpawnStabilizer::stabilize() {
  co_await waitSeconds(_timeToStabilize);
  restore();
  Component::destroy(this);
}

void SpawnStabilizer::restore() {
  // A repeated call stops here, so the removal after the timer cannot overwrite a drag set since.
  if (!body_) return;
  body_->angularDrag = savedAngularDrag_;
  body_ = nullptr;
}

void SpawnStabilizer::onDisable() { restore(); }
void SpawnStabilizer::onDestroy() { restore(); }

WH_REGISTER_COMPONENT(SpawnStabilizer, [](auto& t) {
  t.field("_timeToStabilize", &SpawnStabilizer::_timeToStabilize);
});

}  // namespace wh
