#pragma once
// The wind values shared by every aircraft of an engine: the registered wind
// source and the radial blast (formulas in GWindBasic.h). Held by the
// engine's FlightSystem, so they last as long as the engine, across scene
// changes, and a fresh engine starts calm.
#include "engine/core/Math.h"

namespace wh {

class GWindInterface;

struct GWindState {
  GWindInterface* windManager = nullptr;  ///< the registered wind source, or none
  Vec3 globalWindSpeed{0};                ///< world units/s, wind of the registered GWindBasic
  Vec3 blowSource{0};                     ///< world position of the blast
  float blowPeak = 0.0f;                  ///< blast amount when it started
  float blowAmmount = 0.0f;               ///< current blast amount
  float blowDuration = 0.0f;              ///< s of real time left of the blast
  float blowTime = 1.0f;                  ///< s, the blast's whole duration
  double blowLastTime = 0.0;              ///< s of real time of the last decay update
  float blowFrequency = 1.0f;
  float blowDistanceExponent = 1.5f;
};

}  // namespace wh
