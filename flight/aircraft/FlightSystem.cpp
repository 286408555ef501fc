#include "flight/aircraft/FlightSystem.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace wh {

FlightSystem* FlightSystem::find() {
  Engine* e = Engine::current();
  return e ? &of(*e) : nullptr;
}

FlightSystem& FlightSystem::current() {
  if (FlightSystem* f = find()) return *f;
  Log::error("FlightSystem: shared flight values asked for while no engine exists");
  std::abort();
}

void FlightSystem::physicsStep(float /*dt*/) {
  const std::int64_t now = engine_.time().fixedStepCount;
  if (GAircraftDropPointVelocity && teleportSeenInStep_ == now && teleportRaisedInStep_ < now)
    GAircraftDropPointVelocity = false;
}

}  // namespace wh
