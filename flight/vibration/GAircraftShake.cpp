/*
 * Keeps one running shake and returns it as a vector; the read itself advances the decay, so
 * nothing else has to step it.
 */
#include "flight/vibration/GAircraftShake.h"

#include "flight/vibration/DecayingPulse.h"

#include <cmath>

namespace wh {

bool GAircraftShake::vibrationSet(const Vec3& direction, float amplitude, float duration, float frequency) {
  vibrationDirection = direction;
  vibrationAmplitudePeak = amplitude;
  vibrationAmplitude = amplitude;
  vibrationDuration = duration;
  vibrationTime = duration;
  vibrationFrequency = frequency;
  return true;
}

Vec3 GAircraftShake::vibrationGet(double realTime, float fixedDeltaTime) {
  // With duration 1, peak 2 and frequency 1, a read 0.5 s after the last update gives 2 × 0.5 ×
  // cos(0.5) ≈ 0.88.
  if (realTime > vibrationLastTime + fixedDeltaTime) {
    vibrationAmplitude = decayingPulse(vibrationTime, vibrationDuration, vibrationAmplitudePeak, vibrationFrequency,
                                       static_cast<float>(realTime - vibrationLastTime));
    vibrationLastTime = realTime;
  }
  return vibrationAmplitude * vibrationDirection;
}

}  // namespace wh
