#pragma once
// Spin: a slow turn about the node's own vertical axis, `_speed` degrees per
// second of game time (a menu backdrop, a turntable).
#include "engine/core/Component.h"

namespace wh {

class Spin : public Component {
 public:
  float _speed = -0.36f;  ///< °/s about the own y axis

  void update() override;
};

}  // namespace wh
