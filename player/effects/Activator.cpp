/*
 * Switches the target node on once at start; without a target, start does nothing.
 */
#include "player/effects/Activator.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void Activator::start() {
  if (_target) _target->setActive(true);
}

WH_REGISTER_COMPONENT(Activator, [](auto& t) { t.field("_target", &Activator::_target); });

}  // namespace wh
