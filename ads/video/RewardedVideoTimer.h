#pragma once
// Resets the free-gold claim count (RewardedVideoButton::CLAIMED) when the
// UTC hour changes: once a minute it compares the hour of day stored under
// "CHECK_TIME_HOUR_KEY" with the present one, then stores the present one.
// Any change counts, midnight included (23 → 0), so the two claims per hour
// hold around the clock. Survives scene changes.
#include "engine/core/Component.h"

namespace wh {

class RewardedVideoTimer : public Component {
 public:
  float _checkTimeAfterSeconds = 60.0f;  ///< s between looks at the clock
  float counter = 0.0f;                  ///< s since the last look
  int _lastCurrentHour = 0;              ///< UTC hour of day stored at the last look

  /// The UTC hour of day, 0..23, of the file-time clock.
  static int CurrentHour();
  /// One look at the clock.
  void Check();

  void awake() override;
  void update() override;
};

}  // namespace wh
