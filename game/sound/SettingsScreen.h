#pragma once
// Settings screen components.
//
// SettingsScreen: tilt or pad steering for this scene (not stored), the
// helicopter's assisted laws (auto-level and hold height) on or off (stored
// under kHelicopterAssistKey, on unless set; PlaneSelector applies it to the
// chosen aircraft's HelicopterAssist as a Game scene starts) and the way back
// to the pause screen. Without `_tiltControl` the steering choice goes to the
// scene's in-flight controls (FlightControls), which own the pad and the
// player aircraft's tilt steering.
// ExecutionCounter (start-up scene): counts the launches in "executionCount";
//   from the largest 32-bit value it goes on at 2, so it never wraps to a
//   negative number and keeps alternating between odd and even.
// NeverSleep: asks the platform to keep the screen on while the game runs.
#include "engine/core/Component.h"

namespace wh {

class Node;

class SettingsScreen : public Component {
 public:
  Component* _tiltControl = nullptr;  ///< the tilt steering component (TiltControls)
  Node* _joystick = nullptr;          ///< the on-screen pad
  Node* _pauseScreen = nullptr;

  void SetTiltControl();
  void SetJoystickControl();
  /// Stores the choice and applies it to every helicopter of the scene now.
  void SetHelicopterAssist(bool on);
  void GoBackToPauseScreen();

  /// Int 0/1 in the key-value store; absent: on.
  static constexpr const char* kHelicopterAssistKey = "helicopterAssist";
  static bool HelicopterAssistOn();
};

class ExecutionCounter : public Component {
 public:
  void start() override;
};

class NeverSleep : public Component {
 public:
  /// Raised for the run once a NeverSleep has started; the window client keeps the screen on.
  static bool keepScreenOn;
  void start() override;
};

}  // namespace wh
