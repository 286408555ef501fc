#pragma once
// FrontWheelCorrection: on the nose-wheel node. Every fixed step the node's
// local yaw y (0..360°) becomes y · `correction` (pitch and roll 0); if the
// yaw read back then lies between 100° and 250°, it is turned by a further
// 180°, so the wheel never ends up facing backwards.
#include "engine/core/Component.h"

namespace wh {

class FrontWheelCorrection : public Component {
 public:
  float correction = -0.5f;  ///< factor on the local yaw

  void fixedUpdate() override;
};

}  // namespace wh
