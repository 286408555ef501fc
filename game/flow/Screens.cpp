// The small screen and scene-switch components: pause button and screen,
// menu transitions, plain scene loaders and quitting.
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameManager.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/MenuTransition.h"
#include "game/flow/PauseButton.h"
#include "game/flow/PauseScreen.h"
#include "game/flow/QuitGame.h"
#include "game/flow/SceneLoader.h"

namespace wh {
namespace {
void show(Node* n, bool on) {
  // Null is accepted, so callers can pass screens that were not assigned. A node already in the
  // wanted state is left alone.
  if (n && n->activeSelf() != on) n->setActive(on);
}
/// A run that opened "Game" directly has no game manager yet: the loading
/// screen still takes the player on, and "Menu" brings the manager along.
void loadWithoutGameManager(const char* scene) {
  Log::warning(std::string("PauseScreen: no GameManager in this run; loading \"") + scene + "\" directly");
  // instance() can return null, for example without a running engine; the request then ends with
  // the warning.
  if (auto* screen = Pelmora::LoadingScreen::LoadingScreen::instance()) screen->Load(scene);
}
}  // namespace

void PauseButton::Pause() {
  GameManager::PauseGame();
  show(_pauseScreen, true);
}

void PauseButton::update() {
  // Pausing sets the time scale to 0, so the second test stops a window that stays unfocused from
  // pausing again each frame, even with no pause screen assigned. The third leaves an open pause
  // screen as it is.
  if (engine()->input().focusLost() && engine()->time().timeScale > 0 && !(_pauseScreen && _pauseScreen->activeSelf()))
    Pause();
}

void PauseScreen::ResumeGame() {
  GameManager::UnpauseGame();
  show(node(), false);
}

void PauseScreen::GoToSettings() {
  show(node(), false);
  show(_settingsScreen, true);
}

void PauseScreen::RestartMission() {
  // Get() is null until a manager has woken. Only the manager's route sets the restart flag; the
  // fallback just loads the scene.
  if (GameManager* gm = GameManager::Get())
    gm->RestartMission();
  else
    loadWithoutGameManager(GameManager::_gameSceneName);
}

void PauseScreen::GoToHangar() {
  if (GameManager* gm = GameManager::Get())
    gm->GoToHangar();
  else
    loadWithoutGameManager(GameManager::_menuSceneName);
}

void PauseScreen::onEnable() {
  if (auto* group = node()->getComponent<CanvasGroup>()) {
    // Runs at every showing, including a return from settings. The reset to 0 comes first so that
    // the fade starts from transparent; without a CanvasGroup the screen simply appears.
    group->alpha = 0.0f;
    group->FadeIn();
  }
}

void MenuTransition::Go() {
  // Hiding comes before showing, so if both fields name the same node it ends up visible.
  show(From, false);
  show(To, true);
}

void SceneLoader::LoadScene() { engine()->scenes().loadScene(SceneName); }

void LoadMenu::start() { engine()->scenes().loadScene(_sceneName); }

// Uses LoadMenu's constant, so both ways back lead to the same scene.
void loading::Back() { engine()->scenes().loadScene(LoadMenu::_sceneName); }

void QuitGame::Quit() { engine()->requestQuit(); }

}  // namespace wh

using namespace wh;
// The strings are the names under which fields and operations are registered. They are separate
// from the C++ identifiers, so renaming a member does not change them, while changing a string
// affects whatever looks it up by name.
WH_REGISTER_COMPONENT(PauseButton, [](auto& t) {
  t.field("_pauseScreen", &PauseButton::_pauseScreen);
  t.op("Pause", &PauseButton::Pause);
})
WH_REGISTER_COMPONENT(PauseScreen, [](auto& t) {
  t.field("_settingsScreen", &PauseScreen::_settingsScreen);
  t.op("ResumeGame", &PauseScreen::ResumeGame);
  t.op("GoToSettings", &PauseScreen::GoToSettings);
  t.op("RestartMission", &PauseScreen::RestartMission);
  t.op("GoToHangar", &PauseScreen::GoToHangar);
})
WH_REGISTER_COMPONENT(MenuTransition, [](auto& t) {
  t.field("From", &MenuTransition::From);
  t.field("To", &MenuTransition::To);
  t.op("Go", &MenuTransition::Go);
})
WH_REGISTER_COMPONENT(SceneLoader, [](auto& t) {
  t.field("SceneName", &SceneLoader::SceneName);
  t.op("LoadScene", &SceneLoader::LoadScene);
})
WH_REGISTER_COMPONENT(LoadMenu, [](auto&) {})
WH_REGISTER_COMPONENT(loading, [](auto& t) { t.op("Back", &loading::Back); })
WH_REGISTER_COMPONENT(QuitGame, [](auto& t) { t.op("Quit", &QuitGame::Quit); })
