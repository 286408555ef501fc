#pragma once
// One random-vibrator slot of an aircraft: the ranges its bursts are drawn
// from and the bursts themselves (see GAircraftVibrators).
#include "flight/vibration/VibratorSubvibratorDesc.h"

#include <vector>

namespace wh {

struct VibratorDesc {
  float maxTime = 15.0f;                   ///< s, longest burst
  float minFrequency = 0.15f;              ///< rad/s, lowest burst frequency
  float maxFrequency = 750.0f;             ///< rad/s, highest burst frequency
  float expFrequency = 2.5f;               ///< exponent pushing draws towards minFrequency
  float maxAmplitude = 1.0f;               ///< largest burst amplitude at frequency 1
  float amplitudeToFrequencyRatio = 0.15f; ///< amplitude falls with frequency^this
  float saturationAt = 0.5f;               ///< the sum is clamped to [-this, this]
  int subvibratorsCount = 0;               ///< number of bursts summed
  std::vector<VibratorSubvibratorDesc> subvibrators;  ///< subvibratorsCount entries
};

}  // namespace wh
