/*
 * Links a gear toggle to the aircraft's gear channel and blinks a highlight while the gear is down
 * in flight. ToggleLandingGears carries a change to the channel, the highlight and the listeners,
 * in that order. Separately, update compares the toggle and aircraft state each frame and starts
 * or stops the blink routine, with _blinking recording whether one is running.
 */
#include "player/controls/LandingGearsToggle.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Toggle.h"
#include "player/aircraft/Aircraft.h"

namespace wh {

void LandingGearsToggle::start() {
  if (!_toggle) _toggle = node()->getComponent<Toggle>();
}

void LandingGearsToggle::ToggleLandingGears(bool on) {
  if (_aircraft) _aircraft->setLandingGears(on ? 1.0f : 0.0f);
  if (_highlight) _highlight->setActive(on);
  OnStateChanged(on);
}

void LandingGearsToggle::update() {
  const bool remind = _toggle && _toggle->isOn && _toggle->isInteractable() && _aircraft && !_aircraft->IsGrounded();
  if (remind) {
    // The condition holds for many frames in a row; the flag makes sure only its first frame
    // starts a routine.
    if (!_blinking) {
      _blinking = true;
      blinkRoutine_ = startRoutine(blink());
    }
  } else if (_blinking) {
    _blinking = false;
    stopRoutine(blinkRoutine_);
    blinkRoutine_ = {};
    // The blink may have stopped on a hidden phase, so the highlight is set from the toggle again.
    if (_highlight && _toggle) _highlight->setActive(_toggle->isOn);
  }
}

void LandingGearsToggle::onDisable() {
  // Switching a component off ends its routines; the flag must follow.
  _blinking = false;
  blinkRoutine_ = {};
}

Routine LandingGearsToggle::blink() {
  co_await waitSeconds(_blinkStart);
  for (;;) {
    co_await waitSeconds(_blinkDuration);
    // A highlight that was showing goes dark at 2.5 s, returns at 3.0 s, and so on until update
    // stops the routine.
    if (_highlight) _highlight->setActive(!_highlight->activeSelf());
  }
}

WH_REGISTER_COMPONENT(LandingGearsToggle, [](auto& t) {
  t.field("_aircraft", &LandingGearsToggle::_aircraft);
  t.field("_highlight", &LandingGearsToggle::_highlight);
  t.field("_toggle", &LandingGearsToggle::_toggle);
  t.field("_blinking", &LandingGearsToggle::_blinking);
  t.op("ToggleLandingGears", &LandingGearsToggle::ToggleLandingGears);
});

}  // namespace wh
