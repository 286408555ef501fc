/*
 * Turns a gear channel that crosses 0.5 into one timed movement. update() sets the Animator flag
 * and starts a routine; finishMovement() clears the flag, called by that routine or by
 * onDisable(). ready_ stays false unless start() found all it needs, which keeps update() off null
 * pointers.
 */
#include "player/aircraft/GearAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "flight/aircraft/GAircraft.h"

namespace wh {

namespace {
const std::string kDeploying = "Deploying";
}

void GearAnimation::start() {
  if (!_aircraft) _aircraft = node()->getComponentInParent<GAircraft>();
  if (!animator) animator = node()->getComponent<Animator>();
  if (!_aircraft || !animator) {
    Log::error("GearAnimation on \"" + node()->path() + "\": " + (_aircraft ? "no Animator" : "no aircraft above"));
    return;
  }
  if (!animator->hasParameter(kDeploying)) {
    Log::error("GearAnimation on \"" + node()->path() + "\": the Animator has no \"Deploying\" parameter");
    return;
  }
  // The channel's present value is the baseline, so a model that starts with its gear up plays no
  // movement.
  wasDeployed = _aircraft->inputGears_output;
  ready_ = true;
}

void GearAnimation::update() {
  if (!ready_) return;
  const float gear = _aircraft->inputGears_output;
  // wasDeployed is left alone while the flag is set, which is how a reversal stays pending. A
  // channel falling from 1 starts a movement at, say, 0.45; the rest of its way to 0 is on the
  // same side and starts none.
  if ((gear > 0.5f) != (wasDeployed > 0.5f) && !animator->getBool(kDeploying)) {
    animator->setBool(kDeploying, true);
    OnAnimationStarted();
    wasDeployed = gear;
    moving_ = true;
    startRoutine(endOfMovement());
  }
}

Routine GearAnimation::endOfMovement() {
  co_await waitSeconds(deployTime - 3.0f);
  finishMovement();
}

void GearAnimation::finishMovement() {
  // Disabling an idle model ends here, without raising OnAnimationDone.
  if (!moving_) return;
  moving_ = false;
  animator->setBool(kDeploying, false);
  OnAnimationDone();
}

void GearAnimation::onDisable() { finishMovement(); }

WH_REGISTER_COMPONENT(GearAnimation, [](auto& t) {
  t.field("_aircraft", &GearAnimation::_aircraft);
  t.field("animator", &GearAnimation::animator);
  t.field("wasDeployed", &GearAnimation::wasDeployed);
  t.field("deployed", &GearAnimation::deployed);
  t.field("deployTime", &GearAnimation::deployTime);
  t.field("wheels", &GearAnimation::wheels);
  t.op("AnimationStarted", &GearAnimation::AnimationStarted);
  t.op("AnimationDone", &GearAnimation::AnimationDone);
});

}  // namespace wh
