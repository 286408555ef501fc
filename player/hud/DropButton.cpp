#include "player/hud/DropButton.h"

#include "engine/core/Engine.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "missions/achievements/Achievements.h"
#include "missions/cargo/Cargo.h"
#include "missions/fire/Water.h"
#include "missions/fire/WaterUi.h"

namespace wh {

void DropButton::Drop() {
  Cargo* cargo = engine()->findObjectOfType<Cargo>();
  if (!cargo && !gunAlive_.expired() && gun_) {
    WaterDropButton* cool = node()->getComponent<WaterDropButton>();
    const Button* b = node()->getComponent<Button>();
    if (cool && b && !b->interactable) return;  // cooling down
    gun_->DropWater();
    if (cool) cool->OnClick();
    return;
  }
  if (!cargo || !cargo->Hanging()) return;
  if (Node* a = engine()->find("AchievementManager"))
    if (Achievements* achievements = a->getComponent<Achievements>()) achievements->OnDrop();
  cargo->Drop();
}

void DropButton::start() {
  found_.reserve(4);
  guns_.reserve(4);
  show(false);
}

void DropButton::show(bool shown) {
  if (shown_ == static_cast<int>(shown)) return;
  shown_ = shown;
  if (CanvasGroup* g = node()->getComponent<CanvasGroup>()) {
    g->alpha = shown ? 1.0f : 0.0f;
    g->interactable = shown;
    g->blocksRaycasts = shown;
  }
}

void DropButton::update() {
  if (!key.empty() && engine()->input().getKeyDown(key)) Drop();
  // The scene is searched for a load every 10th frame until one is found,
  // and only when a node or component has come or gone since the last look
  // (a walk of the whole world: free flight, which has no load, searches
  // once); after that the load's state is read every frame, while it exists.
  if (cargoAlive_.expired()) {
    cargo_ = nullptr;
    const long long frame = engine()->time().frameCount;
    if (frame >= nextLook_ && hierarchyGeneration() != lookedAt_) {
      nextLook_ = frame + 10;
      lookedAt_ = hierarchyGeneration();
      engine()->findObjectsOfType(found_);
      if (!found_.empty()) {
        cargo_ = found_.front();
        cargoAlive_ = cargo_->lifetime();
      }
      if (gunAlive_.expired()) {
        gun_ = nullptr;
        engine()->findObjectsOfType(guns_);
        if (!guns_.empty()) {
          gun_ = guns_.front();
          gunAlive_ = gun_->lifetime();
        }
      }
    }
  }
  const bool water = !gunAlive_.expired() && gun_ && !gun_->Empty();
  show((cargo_ && (cargo_->Hanging() || cargo_->Dropping())) || (!cargo_ && water));
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(DropButton, [](auto& t) {
  t.field("key", &DropButton::key);
  t.op("Drop", &DropButton::Drop);
})
