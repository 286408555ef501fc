#pragma once
// TwoWayAnimation: the part that LGBAnimation and ThrottleAnimation share. It
// starts forwards with `_animationTime` when enabled and resets when disabled;
// each restart turns the direction round, so a looping one runs forwards and
// backwards alternately. Shown() is the progress in the current direction.
#include "player/effects/BaseAnimation.h"

namespace wh {

class TwoWayAnimation : public BaseAnimation {
 public:
  float _animationTime = 3.0f;  ///< s per run
  bool _forward = true;
  float _speed = 0.0f;

  /// Progress, or 1 − progress running backwards.
  float Shown() const { return _forward ? _progress : 1.0f - _progress; }

  void onEnable() override;
  void onDisable() override;
  void onRestart() override;
};

}  // namespace wh
