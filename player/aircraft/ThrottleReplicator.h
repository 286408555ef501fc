#pragma once
// ThrottleReplicator: a slowly following copy of the throttle channel for the
// propeller animation and the engine sound. On a node below the aircraft.
// Every frame `throttle` moves towards the flight model's inputThrottle_output
// T by (T − throttle)·Δt·0.2: a first-order lag with a 5 s time constant
// (from 0 to a step of 1 it reads about 0.63 after 5 s). The factor Δt·0.2 is
// capped at 1, so a long frame never carries it past T.
#include "engine/core/Component.h"

namespace wh {

class GAircraft;

class ThrottleReplicator : public Component {
 public:
  static constexpr float kRate = 0.2f;  ///< 1/s, inverse time constant
  GAircraft* aircraft = nullptr;  ///< among the ancestors, found at start
  float throttle = 0.0f;          ///< the smoothed throttle

  void start() override;
  void update() override;
};

}  // namespace wh
