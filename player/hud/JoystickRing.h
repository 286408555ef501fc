#pragma once
// JoystickRing: on the drag pad's node, beside its Joystick. It moves `ring`
// (the pad's inner ring, a child image) under the finger during a drag,
// held within the Joystick's `_maxDistance` (px, full deflection) of where
// the drag began, so the ring shows the deflection the pad gives; at the end
// of a drag it goes back to where it rests.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace wh {

class Joystick;
class Node;

class JoystickRing : public Component, public PointerHandler {
 public:
  Node* ring = nullptr;          ///< the inner ring; unset: the child "Ring"
  Joystick* joystick = nullptr;  ///< unset: the Joystick on the same node

  void start() override;
  void onDisable() override;
  unsigned pointerEvents() const override;
  void onPointerEvent(const PointerEvent& e) override;

 private:
  void rest();
  Vec2 restAnchor_{0};  ///< canvas units, the ring's place at rest
  bool hasRest_ = false;
};

}  // namespace wh
