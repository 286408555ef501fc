#pragma once
// ThrottleAnimation: the throttle explanation. The slider's value follows the
// shown progress p (TwoWayAnimation) and the label shows the speed 100 · p as
// three digits ("000 海里" … "100 海里").
#include "player/effects/TwoWayAnimation.h"

#include <string>

namespace wh {

class Slider;
class Text;

class ThrottleAnimation : public TwoWayAnimation {
 public:
  Slider* _slider = nullptr;
  Text* _speedLabel = nullptr;

  /// "042 海里" for 42.4: rounded, at least three digits.
  static std::string FormatSpeed(float speed);

  void UpdateValues() override;
};

}  // namespace wh
