/*
 * Polls the back key each frame and, while enabled, runs the configured actions when it is
 * released. The press handler is virtual, so the toggle variant reuses the polling and the
 * enabling rules and changes only what a press does.
 */
#include "game/flow/BackButtonHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"

namespace wh {

void BackButtonHandler::BackButtonPressed() { DoThisWhenBackButtonPressed.run(); }

void BackButtonHandler::onEnable() {
  // With the automatic mode off, IsEnabled keeps the value given by the scene or SetEnabledState.
  if (_automaticEnableDisable) IsEnabled = true;
}

void BackButtonHandler::onDisable() {
  if (_automaticEnableDisable) IsEnabled = false;
}

void BackButtonHandler::update() {
  if (IsEnabled && engine()->input().getKeyUp(kBackKey)) BackButtonPressed();
}

void BackButtonToggle::BackButtonPressed() {
  DoThisWhenBackButtonPressed.run();
  const bool was = _isToggled;
  // The flag starts true, so the first press only flips it to false; the second finds false and
  // runs the toggle actions. Flipping before the run lets those actions see the new state.
  _isToggled = !_isToggled;
  if (!was) DoThisWhenToggled.run();
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(BackButtonHandler, [](auto& t) {
  t.field("_automaticEnableDisable", &BackButtonHandler::_automaticEnableDisable);
  t.field("DoThisWhenBackButtonPressed", &BackButtonHandler::DoThisWhenBackButtonPressed);
  t.field("IsEnabled", &BackButtonHandler::IsEnabled);
  t.op("SetEnabledState", &BackButtonHandler::SetEnabledState);
  t.op("BackButtonPressed", &BackButtonHandler::BackButtonPressed);
})
WH_REGISTER_COMPONENT(BackButtonToggle, [](auto& t) {
  t.base("BackButtonHandler");
  t.field("DoThisWhenToggled", &BackButtonToggle::DoThisWhenToggled);
  t.field("_isToggled", &BackButtonToggle::_isToggled);
})
