#pragma once
// The decaying cosine that both the shake and the explosion blast follow:
// peak · r · cos(r · frequency), with r the remaining share of the duration.
// `remaining` counts down by the elapsed real time and is held at 0 rather
// than run negative: a negative r would flip the sign of the last update and
// end the pulse with a kick the other way.
#include <algorithm>
#include <cmath>

namespace wh {

/// Advances `remaining` (s) by `elapsed` (s) and returns the pulse amplitude;
/// 0 once it has run out or when `duration` is not positive.
inline float decayingPulse(float& remaining, float duration, float peak, float frequency, float elapsed) {
  if (remaining <= 0.0f) return 0.0f;
  remaining = std::max(0.0f, remaining - elapsed);
  const float r = duration > 0.0f ? remaining / duration : 0.0f;
  return peak * r * std::cos(r * frequency);
}

}  // namespace wh
