/*
 * Switches on the child of a node that carries the current mission's number, and can bring such
 * nodes from a scene file into a live scene. AddToScene loads the file, moves its roots into the
 * scene and then points each MissionManager it finds there at the fixture children. Child 0 is not
 * used by either path, since mission numbers start at 1.
 */
#include "missions/bot/FixtureMissions.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameManager.h"
#include "game/menus/MissionManager.h"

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
  // A failed load returns here, before the scene is touched.
  SceneFileResult r = SceneFile::load(file, scene.engine());
  if (!r.ok()) return r.error;
  std::vector<FixtureMissions*> fixtures;
  for (auto& root : r.roots) {
    for (FixtureMissions* f : root->getComponentsInChildren<FixtureMissions>(true)) fixtures.push_back(f);
    scene.adopt(std::move(root));
  }
  // Fixture mission N stands in for the game's own mission N: the mission
  // manager takes its node as mission N and so switches the game's off.
  std::vector<MissionManager*> managers;
  for (auto& root : scene.roots())
    for (MissionManager* m : root->getComponentsInChildren<MissionManager>(true)) managers.push_back(m);
  for (FixtureMissions* f : fixtures)
    for (MissionManager* m : managers) {
      const auto count = static_cast<std::size_t>(f->node()->childCount());
      if (m->_missions.size() < count) m->_missions.resize(count, nullptr);
      // With 4 children, slots 1 to 3 are replaced; slot 0 and slots from 4 up keep what they
      // held. Where two fixtures hold the same number, the later one wins.
      for (std::size_t n = 1; n < count; ++n) m->_missions[n] = f->node()->child(static_cast<int>(n));
    }
  return {};
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(FixtureMissions, [](auto&) {})
