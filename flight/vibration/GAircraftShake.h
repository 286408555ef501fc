#pragma once
// The shake of an aircraft: one decaying oscillation along one direction,
// started by other components (a gun on every shot). The flight model treats
// the shake vector like a gust: it is subtracted from the apparent wind of
// every surface element, drive and the airspeed gauge.
//
// GAircraft owns one and forwards `vibrationSet` / `vibrationGet` with the
// engine's real time (seconds since start) and fixed step length.
//
// Decay: with r = vibrationTime / vibrationDuration running from 1 down to 0,
// the amplitude is vibrationAmplitudePeak × r × cos(r × vibrationFrequency).
// It is recomputed at most once per fixed-step length of real time, however
// often the vector is read, so every reader in one step sees the same vector.
#include "engine/core/Math.h"

namespace wh {

class GAircraftShake {
 public:
  Vec3 vibrationDirection{0.0f, 0.0f, 1.0f};  ///< world direction of the shake (forward by default)
  float vibrationAmplitudePeak = 0.0f;        ///< world units/s, amplitude when the shake starts
  float vibrationAmplitude = 0.0f;            ///< world units/s, current amplitude (signed)
  float vibrationDuration = 1.0f;             ///< s, length of the shake
  float vibrationTime = 0.0f;                 ///< s of the shake left, never below 0
  float vibrationFrequency = 1.0f;            ///< rad of the cosine over the whole shake (r from 1 to 0)
  double vibrationLastTime = 0.0;             ///< s, real time of the last amplitude update

  /// Starts a shake, replacing a running one. Always true.
  bool vibrationSet(const Vec3& direction, float amplitude, float duration, float frequency);

  /// The current shake vector (world units/s), vibrationAmplitude × vibrationDirection.
  /// `realTime`: s since start, not scaled; `fixedDeltaTime`: s, fixed step length.
  Vec3 vibrationGet(double realTime, float fixedDeltaTime);
};

}  // namespace wh
