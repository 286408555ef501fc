/*
 * Checks a mission number and a missions file, and ties both to scene loading. startAtMission
 * itself starts nothing: it adds listeners to the scene manager, so it must be called before the
 * scenes concerned load.
 */
#include "MissionStart.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "game/flow/GameManager.h"
#include "game/menus/MissionInfoManager.h"
#include "game/progress/GameProgress.h"
#include "missions/bot/FixtureMissions.h"

namespace wh {

std::string checkMission(int mission) {
  if (mission >= 0 && mission < GameProgress::_missions) return {};
  return "expected a mission number from 0 (free flight) to " + std::to_string(GameProgress::_missions - 1) +
         ", not " + std::to_string(mission);
}

std::string checkMissionsFile(const std::string& file) {
  return SceneFile::load(file, nullptr).error;
}

void startAtMission(SceneManager& scenes, int mission, const std::string& missionsFile) {
  if (mission >= 0) {
    scenes.sceneBuilt.add([mission](Scene& scene) {
      // Once a game manager exists, the ones in newly built scenes keep their own starting
      // mission.
      if (GameManager::Get()) return;
      for (auto& root : scene.roots())
        for (GameManager* gm : root->getComponentsInChildren<GameManager>(true)) gm->_startingMission = mission;
    });
    // Shared, so that the listener can change it through its captured copy. A later return to the
    // menu then does not start the mission again.
    auto started = std::make_shared<bool>(false);
    scenes.sceneLoaded.add([mission, started](Scene& scene) {
      GameManager* gm = GameManager::Get();
      if (*started || !gm || scene.name() != GameManager::_menuSceneName) return;
      *started = true;
      // As the mission card and its play button would.
      GameManager::CurrentMission(mission);
      if (auto* table = gm->node()->getComponent<MissionInfoManager>())
        GameManager::CurrentMissionInfo(table->GetMissionInfo(table->GetMissionInfoIndex(mission)));
      gm->PlayMission();
    });
  }
  if (!missionsFile.empty())
    scenes.sceneLoaded.add([missionsFile](Scene& scene) {
      if (scene.name() != GameManager::_gameSceneName) return;
      // A failure here is only logged, and the run goes on without the extra missions.
      if (std::string err = FixtureMissions::AddToScene(scene, missionsFile); !err.empty()) Log::error(err);
    });
}

}  // namespace wh
