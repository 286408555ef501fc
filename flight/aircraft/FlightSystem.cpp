#include "flight/aircraft/FlightSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <cstdlib>

namespace wh {
namespace {
// The last answer of find(): a look-up by type costs a hash of the type's name.
// A flight system forgets itself here when it goes, so a later engine at the
// same address cannot be answered with it.
thread_local FlightSystem* t_lastFound = nullptr;
}  // namespace

FlightSystem::~FlightSystem() {
  if (t_lastFound == this) t_lastFound = nullptr;
}

FlightSystem* FlightSystem::find() {
  Engine* e = Engine::current();
  if (!e) return nullptr;
  if (!t_lastFound || &t_lastFound->engine_ != e) t_lastFound = &of(*e);
  return t_lastFound;
}

FlightSystem& FlightSystem::current() {
  if (FlightSystem* f = find()) return *f;
  Log::error("FlightSystem: shared flight values asked for while no engine exists");
  std::abort();
}

Node* FlightSystem::findNode(const std::string& name) {
  const std::uint64_t generation = Node::lookupGeneration();
  if (!foundValid_ || generation != foundGeneration_ || name != foundName_) {
    found_ = engine_.find(name);
    foundName_ = name;
    foundGeneration_ = generation;
    foundValid_ = true;
  }
  return found_;
}

void FlightSystem::physicsStep(float /*dt*/) {
  const std::int64_t now = engine_.time().fixedStepCount;
  if (GAircraftDropPointVelocity && teleportSeenInStep_ == now && teleportRaisedInStep_ < now)
    GAircraftDropPointVelocity = false;
}

}  // namespace wh
