#pragma once
// The menu's free-flight button. It reaches the game manager that survives
// scene changes through GameManager::Get(), not through a node of its own
// scene: a "Menu" loaded again carries a copy that destroys itself.
#include "engine/core/Component.h"

namespace wh {

class FreeFlightButton : public Component {
 public:
  /// Free flight in the current aircraft (refused while it is not bought); also "OnClick".
  void PlayFreeFlight();
};

}  // namespace wh
