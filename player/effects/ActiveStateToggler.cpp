/*
 * Flips the target's own active flag, then reads it back and passes it to a static event that all
 * instances share.
 */
#include "player/effects/ActiveStateToggler.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void ActiveStateToggler::ToggleActiveState() {
  if (!_target) return;
  _target->setActive(!_target->activeSelf());
  Toggled(_target->activeSelf());
}

WH_REGISTER_COMPONENT(ActiveStateToggler, [](auto& t) {
  t.field("_target", &ActiveStateToggler::_target);
  t.op("ToggleActiveState", &ActiveStateToggler::ToggleActiveState);
});

}  // namespace wh
