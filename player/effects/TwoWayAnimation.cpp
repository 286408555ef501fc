/*
 * Starts the base animation on enabling and turns its direction at each restart.
 */
#include "player/effects/TwoWayAnimation.h"

#include "engine/core/TypeRegistry.h"

namespace wh {

void TwoWayAnimation::onEnable() {
  _forward = true;
  StartAnimation(_animationTime, 0.0f);
}

void TwoWayAnimation::onDisable() { ResetAnimation(); }

void TwoWayAnimation::onRestart() {
  BaseAnimation::onRestart();
  // Shown() does not jump here: a finished forward run shows 1, and the reset backward run shows 1
  // − 0.
  _forward = !_forward;
}

WH_REGISTER_COMPONENT(TwoWayAnimation, [](auto& t) {
  t.base("BaseAnimation");
  t.field("_animationTime", &TwoWayAnimation::_animationTime);
});

}  // namespace wh
