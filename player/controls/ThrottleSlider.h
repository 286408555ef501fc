#pragma once
// ThrottleSlider: on the overlay's throttle slider (range 0..1). Its handler
// OnValueChanged(value) is bound to the slider's value change in the scene
// ("onValueChanged" with "argument": null) and writes the value straight into
// the flight model's inputThrottle_output, unsmoothed, taking the throttle
// channel for the game (source `user`).
//
// While the slider is not held, its handle follows the throttle every frame
// (the throttle keys move it too), without raising the value change.
#include "engine/core/Component.h"

namespace wh {

class GAircraft;

class ThrottleSlider : public Component {
 public:
  GAircraft* aircraft = nullptr;  ///< set in the scene (or by FlightControls)

  void OnValueChanged(float value);
  void lateUpdate() override;
};

}  // namespace wh
