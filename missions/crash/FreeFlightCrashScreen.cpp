/*
 * Polls the crash flag in free flight and schedules the crash screen a single time.
 */
#include "missions/crash/FreeFlightCrashScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameManager.h"
#include "player/aircraft/Aircraft.h"

namespace wh {

void FreeFlightCrashScreen::update() {
  if (pending_ || !_screen || GameManager::CurrentMission() != 0) return;
  // Looks the player up again once the held aircraft is inactive, so a change of aircraft is
  // followed.
  if (!aircraft_ || !aircraft_->isActiveAndEnabled()) {
    Node* player = engine()->findWithTag("Player");
    aircraft_ = player ? player->getComponent<Aircraft>() : nullptr;
  }
  if (!aircraft_ || !aircraft_->IsCrashed()) return;
  // Set before the delayed call is queued; otherwise every frame of the delay would queue another.
  pending_ = true;
  invoke(
      "show", _delay,
      [this] {
        _screen->setActive(true);
        GameManager::PauseGame();
      },
      true);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(FreeFlightCrashScreen, [](auto& t) {
  t.field("_screen", &FreeFlightCrashScreen::_screen);
  t.field("_delay", &FreeFlightCrashScreen::_delay);
})
