/*
 * Keeps the brakes on while a button is held: press and release send 1 or 0 through apply to the
 * aircraft and its brake controller, either of which may be null.
 */
#include "player/controls/BrakesButton.h"

#include "engine/core/TypeRegistry.h"
#include "player/aircraft/Aircraft.h"
#include "player/aircraft/BrakeController.h"

namespace wh {

void BrakesButton::apply(float value) {
  if (_aircraft) _aircraft->setBrakes(value);
  if (_brakeController) _brakeController->_brakeInput = value;
}

void BrakesButton::OnButtonPressed() {
  held_ = true;
  apply(1.0f);
}

void BrakesButton::OnButtonReleased() {
  held_ = false;
  apply(0.0f);
}

void BrakesButton::onDisable() {
  // The check keeps an idle button from overwriting a brake value set elsewhere when it is
  // disabled.
  if (held_) OnButtonReleased();
}

WH_REGISTER_COMPONENT(BrakesButton, [](auto& t) {
  t.field("_aircraft", &BrakesButton::_aircraft);
  t.field("_brakeController", &BrakesButton::_brakeController);
  t.op("OnButtonPressed", &BrakesButton::OnButtonPressed);
  t.op("OnButtonReleased", &BrakesButton::OnButtonReleased);
});

}  // namespace wh
