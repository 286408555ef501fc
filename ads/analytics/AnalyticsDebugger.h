#pragma once
// Placed in a scene, turns the analytics log lines on when it is created.
#include "engine/core/Component.h"

namespace wh {

class AnalyticsDebugger : public Component {
 public:
  void awake() override;
};

}  // namespace wh
