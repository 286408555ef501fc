/*
 * Turns the shown progress into a slider position and a speed label; either widget may be unset.
 */
#include "player/effects/ThrottleAnimation.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>

#include <fmt/format.h>

namespace wh {

std::string ThrottleAnimation::FormatSpeed(float speed) {
  // lround takes halves away from zero, so 42.5 gives "043". The width of 3 is a minimum and cuts
  // nothing off.
  return fmt::format("{:03d} 海里", static_cast<int>(std::lround(speed)));
}

void ThrottleAnimation::UpdateValues() {
  const float p = Shown();
  _speed = 100.0f * p;  // 0..100
  if (_slider) _slider->setValue(p);
  if (_speedLabel) _speedLabel->text = FormatSpeed(_speed);
}

WH_REGISTER_COMPONENT(ThrottleAnimation, [](auto& t) {
  t.base("TwoWayAnimation");
  t.field("_slider", &ThrottleAnimation::_slider);
  t.field("_speedLabel", &ThrottleAnimation::_speedLabel);
});

}  // namespace wh
