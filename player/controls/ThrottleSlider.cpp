/*
 * Passes slider movements to the aircraft's throttle and, in the other direction, moves the handle
 * to the aircraft's current throttle in lateUpdate.
 */
#include "player/controls/ThrottleSlider.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "player/aircraft/Aircraft.h"

namespace wh {

void ThrottleSlider::OnValueChanged(float value) {
  if (aircraft) aircraft->setThrottle(value);
}

void ThrottleSlider::lateUpdate() {
  if (!aircraft) return;
  auto* slider = node()->getComponent<Slider>();
  // While pressed, the handle belongs to the player, and following the throttle would pull it
  // away.
  if (!slider || slider->isPressed()) return;
  const float throttle = aircraft->Throttle();
  // A notifying update would come back through OnValueChanged and set the throttle as if the
  // player had moved the slider.
  if (slider->value != throttle) slider->setValueWithoutNotify(throttle);
}

WH_REGISTER_COMPONENT(ThrottleSlider, [](auto& t) {
  t.field("aircraft", &ThrottleSlider::aircraft);
  t.op("OnValueChanged", &ThrottleSlider::OnValueChanged);
});

}  // namespace wh
