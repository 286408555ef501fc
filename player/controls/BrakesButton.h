#pragma once
// BrakesButton: the hold-to-brake button of the overlay. Its handlers are the
// button's pointer-down and pointer-up (an EventTrigger's "pointerDown" and
// "pointerUp" in the scene):
//   pressed:  the flight model's inputBrakes_output = 1 (wheel brakes; the
//             brake channel becomes the game's) and the BrakeController's
//             brake input = 1 (drag near the ground);
//   released: both 0.
// A button switched off while held releases the brakes, so they never stay on.
#include "engine/core/Component.h"

namespace wh {

class Aircraft;
class BrakeController;

class BrakesButton : public Component {
 public:
  Aircraft* _aircraft = nullptr;                ///< the player's aircraft, set in the scene
  BrakeController* _brakeController = nullptr;  ///< that aircraft's BrakeController, set in the scene

  void OnButtonPressed();
  void OnButtonReleased();
  bool isHeld() const { return held_; }

  void onDisable() override;

 private:
  void apply(float value);
  bool held_ = false;
};

}  // namespace wh
