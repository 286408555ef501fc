#include "player/hud/DropButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "missions/achievements/Achievements.h"
#include "missions/cargo/Cargo.h"

namespace wh {

void DropButton::Drop() {
  Cargo* cargo = engine()->findObjectOfType<Cargo>();
  if (!cargo || !cargo->Hanging()) return;
  if (Node* a = engine()->find("AchievementManager"))
    if (Achievements* achievements = a->getComponent<Achievements>()) achievements->OnDrop();
  cargo->Drop();
}

void DropButton::update() {
  if (!key.empty() && engine()->input().getKeyDown(key)) Drop();
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(DropButton, [](auto& t) {
  t.field("key", &DropButton::key);
  t.op("Drop", &DropButton::Drop);
})
