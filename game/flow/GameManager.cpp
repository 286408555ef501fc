/*
 * Keeps the run's mission, plane and victory count in static members, so other code can read them
 * without holding the component, and turns menu choices into scene loads. awake picks the
 * surviving instance and fills the statics; the play, restart and hangar methods set the restart
 * flag and then pass through loadThroughLoadingScreen. The mission table is looked up on this node
 * at each use, and its absence is tolerated.
 */
#include "game/flow/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/KeyValueStore.h"
#include "game/flow/LoadingScreen.h"
#include "game/menus/MissionInfo.h"
#include "game/menus/MissionInfoManager.h"
#include "game/progress/GameProgress.h"
#include "game/save/PlayerPrefsHelper.h"

namespace wh {

// awake passes the stored count through here too, so the static copy and the preference start out
// equal.
void GameManager::Victories(std::int32_t v) {
  _victories = v;
  PlayerPrefsHelper::SetVictories(v);
}

bool GameManager::TutorialCompleted() { return KeyValueStore::shared().getInt(TUTORIAL_SAVE_KEY, 0) == 1; }

void GameManager::TutorialCompleted(bool completed) {
  KeyValueStore::shared().setInt(TUTORIAL_SAVE_KEY, completed ? 1 : 0);
  KeyValueStore::shared().flush();
}

void GameManager::StartRunWithPlane(SceneManager& scenes, int plane) {
  _plane = plane;  // for a run that opens a scene without a game manager
  // This must take effect before awake, which copies _startingPlane over _plane. The handler stays
  // attached, so the live_ test makes it leave later scenes alone.
  scenes.sceneBuilt.add([plane](Scene& scene) {
    if (live_) return;
    for (auto& root : scene.roots())
      for (GameManager* gm : root->getComponentsInChildren<GameManager>(true)) gm->_startingPlane = plane;
  });
}

void GameManager::awake() {
  // The search finds this component too: a lone manager counts 1 and goes on, while a copy in a
  // reloaded scene makes it 2.
  if (engine()->findObjectsOfType<GameManager>(true).size() > 1) {
    // Switched off at once, so that the copy's progress and gold never start.
    node()->setActive(false);
    Node::destroy(node());
    return;
  }
  live_ = this;
  node()->dontDestroyOnLoad();
  _mission = _startingMission;
  _plane = _startingPlane;
  MissionInfoManager* table = missions();
  _currentInfo = table ? table->GetMissionInfo(0) : nullptr;
  Victories(PlayerPrefsHelper::GetVictories());
}

void GameManager::onDestroy() {
  // A rejected copy never became live_, so it leaves here without clearing the survivor's state.
  if (live_ != this) return;
  live_ = nullptr;
  _currentInfo = nullptr;  // it lived on this node
}

MissionInfoManager* GameManager::missions() const { return node()->getComponent<MissionInfoManager>(); }

GameProgress* GameManager::GetProgress() const { return node()->getComponent<GameProgress>(); }

void GameManager::PlayFreeFlight() {
  _mission = 0;
  MissionInfoManager* table = missions();
  _currentInfo = table ? table->GetMissionInfo(0) : nullptr;
  PlayMission();
}

void GameManager::PlayMission() {
  _didRestart = false;
  loadThroughLoadingScreen(_gameSceneName);
}

void GameManager::RestartMission() {
  // The scene loaded is the same as for PlayMission; this flag, set before the load, is what tells
  // the two apart.
  _didRestart = true;
  loadThroughLoadingScreen(_gameSceneName);
}

void GameManager::NextMission() {
  MissionInfoManager* table = missions();
  const int index = table ? table->GetMissionInfoIndex(_mission) : 0;
  MissionInfo* next = table ? table->GetMissionInfo(index + 1) : nullptr;
  // From index 3 the run goes on to entry 4, but index 10 gives 10 % 10 == 0 and goes to the
  // hangar even if entry 11 exists. Without a table the index is 0, which ends there too.
  if (index % 10 == 0 || !next) {
    GoToHangar();
    return;
  }
  _currentInfo = next;
  _mission = next->_id;
  PlayMission();
}

void GameManager::GoToHangar() {
  _didRestart = false;
  loadThroughLoadingScreen(_menuSceneName);
}

void GameManager::PauseGame() {
  if (Engine* e = Engine::current()) e->time().timeScale = 0.0f;
}

void GameManager::UnpauseGame() {
  if (Engine* e = Engine::current()) e->time().timeScale = 1.0f;
}

void GameManager::loadThroughLoadingScreen(const char* scene) {
  if (auto* screen = Pelmora::LoadingScreen::LoadingScreen::instance())
    screen->Load(scene);
  else
    Log::error(std::string("GameManager: no loading screen for \"") + scene + "\"");
  // A restart or return from the pause screen comes here with time scale 0, which would leave the
  // next scene standing still.
  engine()->time().timeScale = 1.0f;
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(GameManager, [](auto& t) {
  t.field("_startingMission", &GameManager::_startingMission);
  t.field("_startingPlane", &GameManager::_startingPlane);
  t.field("_loadingScreen", &GameManager::_loadingScreen);
  t.op("PlayFreeFlight", &GameManager::PlayFreeFlight);
  t.op("PlayMission", &GameManager::PlayMission);
  t.op("RestartMission", &GameManager::RestartMission);
  t.op("NextMission", &GameManager::NextMission);
  t.op("GoToHangar", &GameManager::GoToHangar);
})
