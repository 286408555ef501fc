/*
 * Applies the choices made on the settings screen, and also keeps the launch count and the
 * screen-on flag. Steering changes act on the current scene's objects, while the helicopter choice
 * is stored as well. Each of the three choices ends in `GoBackToPauseScreen`, so picking one also
 * closes the screen.
 */
#include "game/sound/SettingsScreen.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/services/KeyValueStore.h"
#include "game/save/PlayerPrefsHelper.h"
#include "player/aircraft/HelicopterAssist.h"
#include "player/controls/FlightControls.h"

namespace wh {
namespace {
void show(Node* n, bool on) {
  if (n && n->activeSelf() != on) n->setActive(on);
}
}  // namespace

bool NeverSleep::keepScreenOn = false;

void SettingsScreen::SetTiltControl() {
  // `_joystick` is touched only when `_tiltControl` is assigned; otherwise `FlightControls` does
  // the switching. With neither present, the call just returns to the pause screen.
  if (_tiltControl) {
    show(_joystick, false);
    _tiltControl->setEnabled(true);
  } else if (auto* controls = engine()->findObjectOfType<FlightControls>()) {
    controls->SetTiltSteering();
  }
  GoBackToPauseScreen();
}

void SettingsScreen::SetJoystickControl() {
  if (_tiltControl) {
    _tiltControl->setEnabled(false);
    show(_joystick, true);
  } else if (auto* controls = engine()->findObjectOfType<FlightControls>()) {
    controls->SetPadSteering();
  }
  GoBackToPauseScreen();
}

// The default of 1 turns the assist on for players who never chose, and any non-zero value counts
// as on.
bool SettingsScreen::HelicopterAssistOn() { return KeyValueStore::shared().getInt(kHelicopterAssistKey, 1) != 0; }

void SettingsScreen::SetHelicopterAssist(bool on) {
  KeyValueStore& store = KeyValueStore::shared();
  // The value is stored and flushed before the loop, so the choice is kept even in a scene without
  // helicopters. The loop is what makes it take effect on those already flying.
  store.setInt(kHelicopterAssistKey, on ? 1 : 0);
  store.flush();
  for (HelicopterAssist* assist : engine()->findObjectsOfType<HelicopterAssist>()) assist->SetAutoLevel(on);
  GoBackToPauseScreen();
}

void SettingsScreen::GoBackToPauseScreen() {
  show(node(), false);
  show(_pauseScreen, true);
}

void ExecutionCounter::start() {
  const std::int32_t count = PlayerPrefsHelper::GetExecutionCount();
  // Adding 1 to 2147483647 would be signed overflow, which is undefined. That maximum is odd, so
  // continuing at the even 2 keeps the parity alternating, which `RateUsScreen` relies on for its
  // every-other-launch prompt.
  PlayerPrefsHelper::SetExecutionCount(count == std::numeric_limits<std::int32_t>::max() ? 2 : count + 1);
}

void NeverSleep::start() {
  // The flag is static and nothing here clears it, so it outlasts the component and the message is
  // logged only on the first start.
  if (!keepScreenOn) Log::info("NeverSleep: the screen stays on while the game runs");
  keepScreenOn = true;
}

WH_REGISTER_COMPONENT(SettingsScreen, [](auto& t) {
  t.field("_tiltControl", &SettingsScreen::_tiltControl);
  t.field("_joystick", &SettingsScreen::_joystick);
  t.field("_pauseScreen", &SettingsScreen::_pauseScreen);
  t.op("SetTiltControl", &SettingsScreen::SetTiltControl);
  t.op("SetJoystickControl", &SettingsScreen::SetJoystickControl);
  t.op("SetHelicopterAssist", &SettingsScreen::SetHelicopterAssist);
  t.op("GoBackToPauseScreen", &SettingsScreen::GoBackToPauseScreen);
});
WH_REGISTER_COMPONENT(ExecutionCounter, [](auto&) {});
WH_REGISTER_COMPONENT(NeverSleep, [](auto&) {});

}  // namespace wh
