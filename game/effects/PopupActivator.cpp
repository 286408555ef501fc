/*
 * Decides once, at start, whether to show a screen, from the game's rated flag and its victory
 * count.
 */
#include "game/effects/PopupActivator.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameManager.h"
#include "game/progress/GameProgress.h"

namespace wh {

void PopupActivator::start() {
  if (!_rateUsScreen) return;
  GameManager* manager = GameManager::Get();
  GameProgress* progress = manager ? manager->GetProgress() : nullptr;
  if (!progress || progress->IsGameRated()) return;
  // Five victories still pass this test, while two return with the count untouched.
  if (GameManager::Victories() < _showScreenEveryXVictories) return;
  _rateUsScreen->setActive(true);
  GameManager::Victories(0);
}

WH_REGISTER_COMPONENT(PopupActivator, [](auto& t) { t.field("_rateUsScreen", &PopupActivator::_rateUsScreen); });

}  // namespace wh
