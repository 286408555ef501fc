#pragma once
// A scene's clock settings, applied when the scene wakes: the fixed step
// length (the physics and flight-model rate) and the longest frame.
#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace wh {

class TimeSettings : public Component {
 public:
  float fixedDeltaTime = Time{}.fixedDeltaTime;  ///< s per fixed step (0.01 = 100 steps per second)
  float maximumDeltaTime = Time{}.maximumDeltaTime;  ///< s, longest frame the fixed steps catch up with

  void awake() override;
};

}  // namespace wh
