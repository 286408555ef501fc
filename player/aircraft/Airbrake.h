#pragma once
// Airbrake: a throttle- and gear-dependent air drag on the aircraft's rigid
// body, set every fixed step:
//   drag = lerp(_maxDrag, _minDrag, clamp01(throttle)) + (gear > 0.5 ? _gearsDrag : 0)
// so an idling aircraft with its gear down has 0.07 1/s, a full-throttle one
// with its gear up 0.01 1/s. Throttle and gear are the flight-model channel
// outputs, read through the Aircraft on the same node.
//
// BrakeController writes the same drag near the ground; put it after this
// component on the node, so that its brake drag wins in the step (components
// run in the order they were attached).
#include "engine/core/Component.h"

namespace wh {

class Aircraft;
class Rigidbody;

class Airbrake : public Component {
 public:
  static constexpr float _maxDrag = 0.04f;    ///< 1/s at idle
  static constexpr float _gearsDrag = 0.03f;  ///< 1/s added while the gear is down
  float _minDrag = 0.01f;                     ///< 1/s at full throttle
  Rigidbody* _rigidbody = nullptr;            ///< on the same node, found at start
  Aircraft* _aircraft = nullptr;              ///< on the same node, found at start

  void start() override;
  void fixedUpdate() override;
  /// The drag for a throttle and gear channel value, 1/s.
  float dragFor(float throttle, float gears) const;
};

}  // namespace wh
