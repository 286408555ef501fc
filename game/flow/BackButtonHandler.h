#pragma once
// The platform back key (Escape on the desktop): every frame in which it is
// released, each enabled handler runs its actions. Scenes wire what a press
// does: close a screen, pause in flight, ask to quit in the menu. With
// `_automaticEnableDisable`, a handler is enabled exactly while its component
// is, so putting it on a screen's node makes it answer only while the screen shows.
#include "engine/core/Component.h"
#include "engine/core/ActionList.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

class BackButtonHandler : public Component {
 public:
  static constexpr const char* kBackKey = "escape";

  bool _automaticEnableDisable = true;
  ActionList DoThisWhenBackButtonPressed;
  bool IsEnabled = false;

  void SetEnabledState(bool enabled) { IsEnabled = enabled; }
  virtual void BackButtonPressed();

  void onEnable() override;
  void onDisable() override;
  void update() override;
};

/// Runs its toggle actions on every second press (the second, fourth, …
/// after creation) besides the pressed actions of every press.
class BackButtonToggle : public BackButtonHandler {
 public:
  ActionList DoThisWhenToggled;
  bool _isToggled = true;

  void BackButtonPressed() override;
};

}  // namespace wh
