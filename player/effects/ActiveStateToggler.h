#pragma once
// ActiveStateToggler: a button's action that shows or hides `_target`.
// `Toggled` tells the ad layer (which sits above this library and shows its
// placement 105 on every toggle) that it ran.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace wh {

class Node;

class ActiveStateToggler : public Component {
 public:
  Node* _target = nullptr;
  /// Raised after every toggle, with the target's new active state.
  static inline Event<bool> Toggled;

  void ToggleActiveState();
};

}  // namespace wh
