#include "player/controls/ThrottleSlider.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "flight/aircraft/GAircraft.h"
#include "player/aircraft/Aircraft.h"

namespace wh {

void ThrottleSlider::OnValueChanged(float value) {
  if (!aircraft) return;
  Aircraft::claim(aircraft->inputThrottleSource);
  aircraft->inputThrottle_output = value;
}

void ThrottleSlider::lateUpdate() {
  if (!aircraft) return;
  auto* slider = node()->getComponent<Slider>();
  if (!slider || slider->isPressed()) return;
  if (slider->value != aircraft->inputThrottle_output) slider->setValueWithoutNotify(aircraft->inputThrottle_output);
}

WH_REGISTER_COMPONENT(ThrottleSlider, [](auto& t) {
  t.field("aircraft", &ThrottleSlider::aircraft);
  t.op("OnValueChanged", &ThrottleSlider::OnValueChanged);
});

}  // namespace wh
