#pragma once
// HudMediator: on the HUD root; ties the in-flight screen to the game when
// the Game scene starts.
//
// Start: finds the game manager and the tutorial manager; shows the tutorial
// when it has not been completed; raises the mission-start analytics event
// (HudAnalytics: FreeFlight(Started) for mission 0, else Mission(title,
// Started, Failed) when the mission has a description); listens to the gear
// toggle's OnStateChanged. One second later (game time, so the player's
// aircraft and model have been created) it finds the player's GearAnimation:
// with one, the toggle is locked while the gear moves; without one (fixed
// gear) the gear toggle is hidden, since there is nothing to retract.
//
// Gear down (state true) shows the brake button, gear up hides it. While the
// brake button is held it takes `brakeHeldColor`. The view button cycles
// the game camera's views through CycleCamera.
//
// No game manager: one error in the log and the mediator switches itself
// off. No tutorial manager: one warning in the log and no tutorial; the gear
// and brake links still work.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <memory>

namespace wh {

class BrakesButton;
class GameManager;
class GearAnimation;
class LandingGearsToggle;
class Toggle;
class TutorialManager;

class HudMediator : public Component {
 public:
  BrakesButton* _brakeButton = nullptr;               ///< unset: the BrakesButton of the scene
  LandingGearsToggle* _landingGearsToggle = nullptr;  ///< unset: the LandingGearsToggle of the scene
  GearAnimation* _gearAnimation = nullptr;            ///< the player's; may stay empty (fixed gear)
  Toggle* _toggle = nullptr;                          ///< the toggle control of _landingGearsToggle
  GameManager* _gameManager = nullptr;
  TutorialManager* _tutorialManager = nullptr;
  Vec4 brakeHeldColor{1.0f, 0.55f, 0.35f, 1.0f};      ///< tint of the brake button while held
  static constexpr float kGearLookupDelay = 1.0f;     ///< s of game time

  void TutorialStarted();
  void TutorialCompleted();
  void OnLandingGearStateChanged(bool state);
  void OnLandingGearAnimationStarted();
  void OnLandingGearAnimationDone();
  /// The view button: the game camera's next view (ChangeCamera::Cycle).
  void CycleCamera();
  /// The camera drag area: a drag swings the game camera (CameraFollow).
  void BeginCameraDrag();
  void EndCameraDrag();

  void start() override;
  void update() override;
  void onDisable() override;

 private:
  void findGearAnimation();
  Event<bool>::Id toggleId_ = 0;
  Event<>::Id startedId_ = 0, doneId_ = 0, tutorialStartedId_ = 0, tutorialDoneId_ = 0;
  GearAnimation* listenedGear_ = nullptr;
  std::weak_ptr<const void> toggleAlive_, gearAlive_, tutorialAlive_;
  bool brakeLit_ = false;
};

}  // namespace wh
