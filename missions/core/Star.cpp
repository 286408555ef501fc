/*
 * Reacts to an aircraft in the trigger with a sound, the payment, the unlock and finally the
 * switching off of its own node.
 */
#include "missions/core/Star.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameManager.h"
#include "game/menus/MissionInfo.h"
#include "game/progress/GameProgress.h"
#include "game/progress/Gold.h"
#include "missions/core/MissionScene.h"

namespace wh {

void Star::onTriggerEnter(Collider& other) {
  if (!aircraftOf(other)) return;
  playNotification(engine(), "NotificationStar");
  GameManager* gm = GameManager::Get();
  GameProgress* progress = gm ? gm->GetProgress() : nullptr;
  const int id = GameManager::CurrentMission();
  if (progress) {
    const MissionInfo* info = GameManager::CurrentMissionInfo();
    Gold* gold = gm->node()->getComponent<Gold>();
    // Tested before UnlockStar() below: after it, star 1 would count as unlocked and the prize
    // would not be paid.
    if (!progress->IsStarUnlocked(id, 1) && gold && info) gold->Add(info->_objective2Prize);
    progress->UnlockStar(id, 1);
  } else {
    Log::error("Star: no game manager with its progress; the star pays nothing");
  }
  // Outside the branch, so the pickup also disappears when no progress could be recorded.
  node()->setActive(false);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(Star, [](auto&) {})
