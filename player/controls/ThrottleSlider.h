#pragma once
// ThrottleSlider: on the overlay's throttle slider (range 0..1). Its handler
// OnValueChanged(value) is bound to the slider's value change in the scene
// ("onValueChanged" with "argument": null) and hands the value, unsmoothed,
// to Aircraft::setThrottle (which takes the throttle channel for the game).
//
// While the slider is not held, its handle follows the throttle every frame
// (the throttle keys move it too), without raising the value change.
#include "engine/core/Component.h"

namespace wh {

class Aircraft;

class ThrottleSlider : public Component {
 public:
  Aircraft* aircraft = nullptr;  ///< the player's aircraft, set in the scene (or by FlightControls)

  void OnValueChanged(float value);
  void lateUpdate() override;
};

}  // namespace wh
