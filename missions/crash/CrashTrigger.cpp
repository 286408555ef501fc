/*
 * Marks an aircraft that enters the trigger as crashed and plays its death sound.
 */
#include "missions/crash/CrashTrigger.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "game/sound/SoundManager.h"
#include "missions/core/MissionScene.h"
#include "player/aircraft/Aircraft.h"

namespace wh {

void CrashTrigger::onTriggerEnter(Collider& other) {
  Aircraft* aircraft = aircraftOf(other);
  // A crashed aircraft is ignored, so when several of its colliders enter, the sound is started
  // once.
  if (!aircraft || aircraft->IsCrashed()) return;
  aircraft->setIsCrashed(true);
  if (SoundManager* sound = aircraft->node()->getComponentInChildren<SoundManager>()) sound->Death(true);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(CrashTrigger, [](auto&) {})
