/*
 * Polls the aircraft each frame and latches the result in `warning_`; light and horn change only
 * through setWarning, on a change of that state.
 */
#include "player/hud/StallWarning.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "flight/aircraft/GAircraft.h"

namespace wh {

void StallWarning::start() {
  if (!horn) horn = node()->getComponent<AudioSource>();
  if (!light && node()->childCount() > 0) light = node()->child(0);
  if (light) light->setActive(false);
}

void StallWarning::update() {
  if (!aircraft)
    if (Node* p = engine()->findWithTag("Player")) aircraft = p->getComponent<GAircraft>();
  if (!aircraft) return;
  const bool flying = aircraft->speed > minSpeed && !aircraft->isCrashed;
  // With the default shares, 0.3 starts the warning, 0.15 keeps it and 0.09 ends it. A crash or a
  // drop to minSpeed ends it whatever the share.
  if (!warning_ && flying && aircraft->stall >= onShare) setWarning(true);
  else if (warning_ && (!flying || aircraft->stall < offShare)) setWarning(false);
}

void StallWarning::setWarning(bool on) {
  warning_ = on;
  if (light) light->setActive(on);
  if (!horn) return;
  if (on) {
    // Set before play so that the sound repeats until stop.
    horn->loop = true;
    horn->play();
  } else {
    horn->stop();
  }
}

// Ends a running warning here, so the horn does not depend on a later update to silence it.
void StallWarning::onDisable() {
  if (warning_) setWarning(false);
}

WH_REGISTER_COMPONENT(StallWarning, [](auto& t) {
  t.field("aircraft", &StallWarning::aircraft);
  t.field("light", &StallWarning::light);
  t.field("horn", &StallWarning::horn);
  t.field("onShare", &StallWarning::onShare);
  t.field("offShare", &StallWarning::offShare);
  t.field("minSpeed", &StallWarning::minSpeed);
});

}  // namespace wh
