/*
 * Finds the player once at start, unless a target is already set, then turns the node towards it
 * every frame.
 */
#include "player/effects/StarParticles.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void StarParticles::start() {
  if (!_target) _target = engine()->findWithTag("Player");
  if (!_target) {
    Log::error("No player.");
    setEnabled(false);
  }
}

void StarParticles::update() {
  if (!_target) return;
  const Vec3 to = _target->position() - node()->position();
  // With both nodes in one place there is no direction to face, so the last rotation stays.
  if (sqrMagnitude(to) > 0.0f) node()->setRotation(lookRotation(to));
}

WH_REGISTER_COMPONENT(StarParticles, [](auto& t) { t.field("_target", &StarParticles::_target); });

}  // namespace wh
