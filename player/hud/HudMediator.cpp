/*
 * Connects the tutorial, landing gear, brake button and camera to one another through events and
 * direct calls. start() resolves the references and subscribes, then schedules a later lookup for
 * the gear animation. The handlers pass state on to the buttons and analytics, while update()
 * polls the brake button for its tint. onDisable() undoes the subscriptions, using the ids and
 * lifetime tokens saved when they were made.
 */
#include "player/hud/HudMediator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameManager.h"
#include "game/menus/MissionInfo.h"
#include "missions/tutorial/TutorialManager.h"
#include "player/aircraft/GearAnimation.h"
#include "player/cameras/CameraFollow.h"
#include "player/cameras/ChangeCamera.h"
#include "player/controls/BrakesButton.h"
#include "player/controls/LandingGearsToggle.h"
#include "player/hud/HudAnalytics.h"

namespace wh {

void HudMediator::start() {
  if (!_gameManager) _gameManager = engine()->findObjectOfType<GameManager>(true);
  if (!_gameManager) _gameManager = GameManager::Get();
  if (!_gameManager) {
    Log::error("HudMediator on " + node()->path() + ": no game manager in the scene (_gameManager); the HUD's links are off");
    // Nothing has been subscribed yet, so the ids are still 0 and onDisable() has nothing to
    // remove.
    setEnabled(false);
    return;
  }
  if (!_tutorialManager) _tutorialManager = engine()->findObjectOfType<TutorialManager>(true);
  if (!_tutorialManager) {
    Log::warning("HudMediator on " + node()->path() + ": no tutorial manager in the scene (_tutorialManager); no tutorial");
  } else {
    // The raw pointer can't tell whether the manager still exists; this token lets onDisable()
    // check before it touches the events.
    tutorialAlive_ = _tutorialManager->lifetime();
    tutorialStartedId_ = _tutorialManager->OnTutorialStarted.add([this] { TutorialStarted(); });
    tutorialDoneId_ = _tutorialManager->OnTutorialCompleted.add([this] { TutorialCompleted(); });
    // Show() comes after both subscriptions, so a start event raised from inside it would still
    // reach analytics.
    if (!GameManager::TutorialCompleted()) _tutorialManager->Show();
  }

  const int missionId = GameManager::CurrentMission();
  if (missionId == 0) HudAnalytics::FreeFlight(MissionAction::Started);
  else if (const MissionInfo* info = GameManager::CurrentMissionInfo())
    HudAnalytics::Mission(info->_title, MissionAction::Started, MissionResult::Failed);

  if (!_brakeButton) _brakeButton = engine()->findObjectOfType<BrakesButton>(true);
  if (!_landingGearsToggle) _landingGearsToggle = engine()->findObjectOfType<LandingGearsToggle>(true);
  if (_landingGearsToggle) {
    // An assigned _toggle wins, then the one the gear toggle names itself, then a Toggle on its
    // node.
    if (!_toggle) _toggle = _landingGearsToggle->_toggle ? _landingGearsToggle->_toggle
                                                         : _landingGearsToggle->node()->getComponent<Toggle>();
    toggleAlive_ = _landingGearsToggle->lifetime();
    toggleId_ = _landingGearsToggle->OnStateChanged.add([this](bool on) { OnLandingGearStateChanged(on); });
    // The event reports later changes only, so the present state is applied once here to make the
    // brake button match from the start.
    if (_toggle) OnLandingGearStateChanged(_toggle->isOn);
  }
  invoke("FindGearAnimation", kGearLookupDelay, [this] { findGearAnimation(); });
}

void HudMediator::findGearAnimation() {
  if (!_gearAnimation) _gearAnimation = engine()->findObjectOfType<GearAnimation>();
  if (_gearAnimation) {
    // Kept apart from _gearAnimation, which may be assigned before anything is subscribed. If the
    // mediator is disabled before this lookup runs, listenedGear_ is still null and no removal is
    // attempted.
    listenedGear_ = _gearAnimation;
    gearAlive_ = _gearAnimation->lifetime();
    doneId_ = _gearAnimation->OnAnimationDone.add([this] { OnLandingGearAnimationDone(); });
    startedId_ = _gearAnimation->OnAnimationStarted.add([this] { OnLandingGearAnimationStarted(); });
  }
  // Works in both directions: a toggle node that was inactive is switched on when a gear animation
  // exists.
  if (_landingGearsToggle) _landingGearsToggle->node()->setActive(_gearAnimation != nullptr);
}

void HudMediator::OnLandingGearStateChanged(bool state) {
  if (_brakeButton) _brakeButton->node()->setActive(state);
}

void HudMediator::OnLandingGearAnimationStarted() {
  if (_toggle) _toggle->setInteractable(false);
}

void HudMediator::OnLandingGearAnimationDone() {
  if (_toggle) _toggle->setInteractable(true);
}

void HudMediator::CycleCamera() {
  // The camera component is looked up on each call, so no pointer to it is kept; with none found
  // the press does nothing.
  if (ChangeCamera* views = engine()->findObjectOfType<ChangeCamera>()) views->Cycle();
}

void HudMediator::BeginCameraDrag() {
  if (CameraFollow* c = engine()->findObjectOfType<CameraFollow>()) c->OnBeginDrag();
}

void HudMediator::EndCameraDrag() {
  if (CameraFollow* c = engine()->findObjectOfType<CameraFollow>()) c->OnEndDrag();
}

void HudMediator::TutorialStarted() { HudAnalytics::Tutorial(MissionAction::Started); }

void HudMediator::TutorialCompleted() {
  HudAnalytics::Tutorial(MissionAction::Ended);
  // Records the completion that start() checks before it shows the tutorial.
  GameManager::TutorialCompleted(true);
  if (_tutorialManager) _tutorialManager->Hide();
}

void HudMediator::update() {
  if (!_brakeButton) return;
  const bool held = _brakeButton->isHeld();
  // The tint is written only when the hold begins or ends. brakeLit_ starts false, so the button
  // keeps its scene tint until the first hold; after a release it is plain white.
  if (held == brakeLit_) return;
  brakeLit_ = held;
  if (Graphic* g = _brakeButton->node()->getComponent<Graphic>()) g->setTint(held ? brakeHeldColor : Vec4(1));
}

void HudMediator::onDisable() {
  // What it listens to may have gone first when the scene is torn down.
  if (_landingGearsToggle && toggleId_ && !toggleAlive_.expired()) _landingGearsToggle->OnStateChanged.remove(toggleId_);
  // Cleared ids make a repeated onDisable() skip the removal.
  toggleId_ = 0;
  if (listenedGear_ && !gearAlive_.expired()) {
    listenedGear_->OnAnimationDone.remove(doneId_);
    listenedGear_->OnAnimationStarted.remove(startedId_);
  }
  listenedGear_ = nullptr;
  if (_tutorialManager && tutorialStartedId_ && !tutorialAlive_.expired()) {
    _tutorialManager->OnTutorialStarted.remove(tutorialStartedId_);
    _tutorialManager->OnTutorialCompleted.remove(tutorialDoneId_);
  }
  tutorialStartedId_ = tutorialDoneId_ = 0;
}

// The two managers are not registered as fields, so start() searches for them unless code has set
// them.
WH_REGISTER_COMPONENT(HudMediator, [](auto& t) {
  t.field("_brakeButton", &HudMediator::_brakeButton);
  t.field("_landingGearsToggle", &HudMediator::_landingGearsToggle);
  t.field("_gearAnimation", &HudMediator::_gearAnimation);
  t.field("_toggle", &HudMediator::_toggle);
  t.field("brakeHeldColor", &HudMediator::brakeHeldColor);
  t.op("TutorialStarted", &HudMediator::TutorialStarted);
  t.op("TutorialCompleted", &HudMediator::TutorialCompleted);
  t.op("CycleCamera", &HudMediator::CycleCamera);
  t.op("BeginCameraDrag", &HudMediator::BeginCameraDrag);
  t.op("EndCameraDrag", &HudMediator::EndCameraDrag);
});

}  // namespace wh
