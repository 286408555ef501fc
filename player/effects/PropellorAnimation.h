#pragma once
// PropellorAnimation: turns the aircraft's drawn propellers with the smoothed
// throttle of the ThrottleReplicator on the same node. Every frame each
// propeller turns about its own z axis by Δt · (1000 + 2000 · throttle)
// degrees: 1000 °/s at idle, 3000 °/s at full throttle. Nothing of the flight
// model reads it.
#include "engine/core/Component.h"

#include <vector>

namespace wh {

class Node;
class ThrottleReplicator;

class PropellorAnimation : public Component {
 public:
  static constexpr float kIdleRate = 1000.0f;      ///< °/s at throttle 0
  static constexpr float kThrottleRate = 2000.0f;  ///< °/s added at throttle 1

  std::vector<Node*> propellors;              ///< the turning nodes
  float throttle = 0.0f;                      ///< 0..1, last smoothed throttle read
  ThrottleReplicator* replicator = nullptr;   ///< on the same node, taken at start

  void start() override;
  void update() override;
};

}  // namespace wh
