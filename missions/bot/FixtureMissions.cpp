#include "missions/bot/FixtureMissions.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameManager.h"

namespace wh {

void FixtureMissions::awake() {
  const int n = GameManager::CurrentMission();
  if (n <= 0) return;
  if (n >= node()->childCount()) {
    Log::error("FixtureMissions: no mission " + std::to_string(n) + " in \"" + node()->name() + "\"");
    return;
  }
  node()->child(n)->setActive(true);
}

std::string FixtureMissions::AddToScene(Scene& scene, const std::string& file) {
  SceneFileResult r = SceneFile::load(file, scene.engine());
  if (!r.ok()) return r.error;
  for (auto& root : r.roots) scene.adopt(std::move(root));
  return {};
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(FixtureMissions, [](auto&) {})
