#pragma once
// The drag-to-angle mapping of the touch cameras: a drag across half the
// screen height is the full turn range. For an offset d (px, pointer −
// start) and a limit A (degrees): angle = Lerp(−A, A, InverseLerp(−max, max, d)),
// max = half the screen height, so offsets beyond it clamp to ±A.
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace wh {

inline constexpr float kDragDisplacementFactor = 0.5f;  ///< share of the screen height for the full range

inline float dragAngle(float offset, float maxDisplacement, float limitDeg) {
  return lerp(-limitDeg, limitDeg, inverseLerp(-maxDisplacement, maxDisplacement, offset));
}

/// px, half the screen height (the window's, or 720 px without one).
inline float dragMaxDisplacement(Engine& e, float factor = kDragDisplacementFactor) {
  const Screen* s = e.findSystem<Screen>();
  return static_cast<float>(s ? s->height : 720) * factor;
}

/// The pointer the drags follow: the first touch, else the mouse (px, origin bottom-left).
inline Vec2 dragPointer(const Input& in) {
  return in.touches().empty() ? in.mousePosition() : in.touches().front().position;
}

}  // namespace wh
