#pragma once
// The twenty achievements and their stored states.
#include "engine/core/Component.h"

namespace wh {

class Achievements : public Component {
 public:
  /// Called by a mission when it is won.
  void OnLevelComplete();
};

}  // namespace wh
