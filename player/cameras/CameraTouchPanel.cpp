/*
 * Collects finger movement into a spin rate, which update() decays while turning the targets. The
 * decay also runs while the finger is down, since update() does not look at isDragging.
 */
#include "player/cameras/CameraTouchPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"

#include <cmath>

namespace wh {

unsigned CameraTouchPanel::pointerEvents() const {
  return pointerBit(PointerEventKind::Down) | pointerBit(PointerEventKind::Drag) | pointerBit(PointerEventKind::Up);
}

void CameraTouchPanel::onPointerEvent(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEventKind::Down:
      isDragging = true;
      OnTouch();
      break;
    case PointerEventKind::Drag: force += e.delta * Multiplier; break;
    case PointerEventKind::Up:
      isDragging = false;
      OnRelease();
      break;
    default: break;
  }
}

void CameraTouchPanel::update() {
  const float dt = engine()->time().deltaTime;
  if (dt <= 0.0f) return;
  // Exact over the frame: the rate decays as e^(−λt), so the turn is its integral.
  const float lambda = Drag > 0.0f && Drag < 1.0f ? -std::log(Drag) * kDragReferenceRate : 0.0f;
  // A Drag of 0 or less stops the spin at once, with no turn; 1 or more keeps the rate constant.
  const float keep = lambda > 0.0f ? std::exp(-lambda * dt) : (Drag <= 0.0f ? 0.0f : 1.0f);
  // At Drag 0.98 λ is about 1.21 per second, so a rate of 100°/s turns the models about 82.5° in
  // total before it dies out.
  const float turned = lambda > 0.0f ? force.x * (1.0f - keep) / lambda : force.x * dt * keep;
  force *= keep;
  const Quat spin = angleAxis(turned, kVecUp);
  for (Node* n : Targets)
    if (n) n->setRotation(spin * n->rotation());
}

WH_REGISTER_COMPONENT(CameraTouchPanel, [](auto& t) {
  t.field("Targets", &CameraTouchPanel::Targets);
  t.field("Drag", &CameraTouchPanel::Drag);
  t.field("Multiplier", &CameraTouchPanel::Multiplier);
});

}  // namespace wh
