#pragma once
// GSParticleAux: throttle smoke. Every rendered frame the own ParticleEmitter
// emits floor(inputThrottle_output × 100) particles per second, the aircraft
// being the first found on the own node or up to 29 nodes above it.
#include "engine/core/Component.h"

namespace wh {

class GAircraft;
class ParticleEmitter;

class GSParticleAux : public Component {
 public:
  GAircraft* aircraft = nullptr;

  void start() override;
  void update() override;

 private:
  ParticleEmitter* emitter_ = nullptr;
};

}  // namespace wh
