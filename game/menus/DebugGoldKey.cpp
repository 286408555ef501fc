/*
 * Polls the key every frame and, when it goes down, adds the amount to the surviving game
 * manager's Gold, falling back to a search of the scenes when there is no manager or its node has
 * none.
 */
#include "game/menus/DebugGoldKey.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameManager.h"
#include "game/progress/Gold.h"

namespace wh {

void DebugGoldKey::update() {
  Engine* e = engine();
  if (!e || !e->input().getKeyDown(key)) return;
  Gold* gold = nullptr;
  if (GameManager* gm = GameManager::Get()) gold = gm->node()->getComponent<Gold>();
  if (!gold) gold = e->findObjectOfType<Gold>(true);
  if (!gold) return;
  gold->Add(amount);
  Log::info("DebugGoldKey: " + std::to_string(amount) + " gold given (debugging aid)");
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(DebugGoldKey, [](auto& t) {
  t.field("key", &DebugGoldKey::key);
  t.field("amount", &DebugGoldKey::amount);
})
