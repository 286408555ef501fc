/*
 * Looks up the aircraft and emitter once at start, then derives a whole-number emission rate from
 * the throttle each frame.
 */
#include "flight/effects/GSParticleAux.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEmitter.h"
#include "flight/aircraft/GAircraft.h"

#include <cmath>

namespace wh {

void GSParticleAux::start() {
  aircraft = GAircraft::findGAircraft(node(), 29);
  emitter_ = node()->getComponent<ParticleEmitter>();
}

void GSParticleAux::update() {
  // A throttle of 0.256 gives 25; if either pointer is null the rate is left alone.
  if (aircraft && emitter_) emitter_->rate = std::floor(aircraft->inputThrottle_output * 100.0f);
}

WH_REGISTER_COMPONENT(GSParticleAux, [](auto&) {})

}  // namespace wh
