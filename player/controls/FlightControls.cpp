/*
 * Finds the player's aircraft, hands it to the controls below this node and chooses between tilt
 * and pad steering. awake tries to bind at once, start tries again, and update searches by tag
 * until bind succeeds. bind pushes the aircraft into the controls and ends with applySteering,
 * which the two steering setters also call to switch later.
 */
#include "player/controls/FlightControls.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Toggle.h"
#include "player/aircraft/Aircraft.h"
#include "player/aircraft/BrakeController.h"
#include "player/controls/BrakesButton.h"
#include "player/controls/Joystick.h"
#include "player/controls/LandingGearsToggle.h"
#include "player/controls/ThrottleSlider.h"
#include "player/controls/TiltControls.h"

namespace wh {

// Bound as early as possible: a Joystick that starts without an aircraft
// reports it and switches itself off.
void FlightControls::awake() {
  // bind ends in applySteering, which needs the pad's node, so the joystick is looked up before
  // binding.
  if (!joystick)
    if (Joystick* j = node()->getComponentInChildren<Joystick>(true)) joystick = j->node();
  if (aircraft) bind(aircraft);
  else update();
}

void FlightControls::start() {
  if (!bound_) awake();
}

void FlightControls::update() {
  // Once bound, the search ends; a later change of player aircraft needs an explicit call to bind.
  if (bound_) return;
  if (Node* player = engine()->findWithTag("Player"))
    if (Aircraft* a = player->getComponent<Aircraft>()) bind(a);
}

void FlightControls::bind(Aircraft* a) {
  aircraft = a;
  // Passing null clears the aircraft in the controls below and leaves this false, so update starts
  // searching again.
  bound_ = a != nullptr;
  BrakeController* brakes = a ? a->node()->getComponent<BrakeController>() : nullptr;
  for (ThrottleSlider* s : node()->getComponentsInChildren<ThrottleSlider>(true)) s->aircraft = a;
  for (BrakesButton* b : node()->getComponentsInChildren<BrakesButton>(true)) {
    b->_aircraft = a;
    b->_brakeController = brakes;
  }
  for (Joystick* j : node()->getComponentsInChildren<Joystick>(true)) {
    j->_aircraft = a;
    if (a) j->setEnabled(true);  // it switches itself off when it starts without an aircraft
  }
  for (LandingGearsToggle* g : node()->getComponentsInChildren<LandingGearsToggle>(true)) {
    g->_aircraft = a;
    // The gear control fills _toggle in its own start, which may not have run yet, hence the
    // fallback to its node. Setting the toggle silently keeps its value-change handler from
    // writing the gear channel just read.
    if (Toggle* t = g->_toggle ? g->_toggle : g->node()->getComponent<Toggle>(); t && a)
      t->setIsOnWithoutNotify(a->LandingGears() > 0.5f);
  }
  applySteering();
}

bool FlightControls::usesTilt() const {
  switch (steering) {
    case SteeringMode::tilt: return true;
    case SteeringMode::pad: return false;
    case SteeringMode::automatic: break;
  }
  // Without an engine or a gravity sensor, automatic falls back to the pad.
  return engine() && engine()->input().hasGravitySensor();
}

void FlightControls::SetTiltSteering() {
  steering = SteeringMode::tilt;
  applySteering();
}

void FlightControls::SetPadSteering() {
  steering = SteeringMode::pad;
  applySteering();
}

void FlightControls::applySteering() {
  const bool tilt = usesTilt();
  // Before an aircraft is bound, a steering setter can switch only the pad; bind applies the
  // choice again for the aircraft.
  if (aircraft)
    if (TiltControls* t = aircraft->node()->getComponent<TiltControls>()) t->setEnabled(tilt);
  if (joystick) joystick->setActive(!tilt);
}

WH_REGISTER_COMPONENT(FlightControls, [](auto& t) {
  t.field("aircraft", &FlightControls::aircraft);
  t.field("steering", &FlightControls::steering);
  t.field("joystick", &FlightControls::joystick);
  t.op("SetTiltSteering", &FlightControls::SetTiltSteering);
  t.op("SetPadSteering", &FlightControls::SetPadSteering);
});

}  // namespace wh
