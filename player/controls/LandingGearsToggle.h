#pragma once
// LandingGearsToggle: on the overlay's gear toggle (a Toggle on the same
// node; on = gear down). Its handler `ToggleLandingGears(on)` is bound to the
// toggle's value change in the scene ("onValueChanged" with "argument": null):
// it writes the gear channel (1 down, 0 up) through `_aircraft`, shows or
// hides `_highlight` and raises OnStateChanged(on).
//
// Blink reminder, checked every frame: while the toggle is on and
// interactable and the aircraft is airborne (not IsGrounded), a routine waits
// `_blinkStart` s, then flips the highlight every `_blinkDuration` s (first
// flip 2.5 s after leaving the ground), reminding the player to raise the
// gear. When that no longer holds the blink stops and the highlight shows the
// toggle's state again. No aircraft: no blink.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace wh {

class Aircraft;
class Node;
class Toggle;

class LandingGearsToggle : public Component {
 public:
  static constexpr float _blinkStart = 2.0f;     ///< s before the first blink period
  static constexpr float _blinkDuration = 0.5f;  ///< s per highlight flip
  Aircraft* _aircraft = nullptr;  ///< the player's aircraft, set in the scene
  Node* _highlight = nullptr;     ///< shown while the gear is down
  Toggle* _toggle = nullptr;      ///< the toggle on the same node, found at start if unset
  bool _blinking = false;
  Event<bool> OnStateChanged;     ///< after every ToggleLandingGears, with the new state

  void ToggleLandingGears(bool on);

  void start() override;
  void update() override;
  void onDisable() override;

 private:
  Routine blink();
  RoutineHandle blinkRoutine_;
};

}  // namespace wh
