#pragma once
// One decaying sine burst of a random vibrator (see GAircraftVibrators).

namespace wh {

struct VibratorSubvibratorDesc {
  float totalTime = 0.0f;      ///< s, length of the current burst
  float remainingTime = 0.0f;  ///< s, left of the current burst; <= 0 starts a new one
  float frequency = 0.0f;      ///< rad/s of the burst's sine
  float amplitude = 0.0f;      ///< peak contribution of the burst (unitless)
};

}  // namespace wh
