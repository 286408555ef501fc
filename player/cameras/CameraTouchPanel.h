#pragma once
// CameraTouchPanel: on a touch area of the menu, spins `Targets` (aircraft
// models) about the world up axis with a flick. `force` is a turn rate in
// degrees per second: each drag event adds the finger's movement (px) ·
// `Multiplier`, and the rate decays by `Drag` per 1/60 s (0.98: the spin
// halves in about 0.57 s), both measured in seconds rather than frames so a
// flick turns the models as far at 30 as at 120 frames per second.
// OnTouch and OnRelease are raised at pointer down and up.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace wh {

class Node;

class CameraTouchPanel : public Component, public PointerHandler {
 public:
  std::vector<Node*> Targets;
  float Drag = 0.98f;        ///< rate kept per 1/60 s
  float Multiplier = 1.0f;   ///< deg/s of spin per px of finger movement
  Vec2 force{0};             ///< deg/s
  bool isDragging = false;
  Event<> OnTouch;
  Event<> OnRelease;
  static constexpr float kDragReferenceRate = 60.0f;  ///< steps per second `Drag` is given for

  void update() override;
  unsigned pointerEvents() const override;
  void onPointerEvent(const PointerEvent& e) override;
};

}  // namespace wh
