#pragma once
// The "your progress was restored" notice of the menu. When created it stays
// shown only if the key-value store's "restoredData" is 1, and resets that key
// to 0, so a notice asked for by writing 1 shows once, at the next visit of
// its screen. Otherwise it hides its node at once.
#include "engine/core/Component.h"

namespace wh {

class RestoredDataPopup : public Component {
 public:
  void awake() override;
};

}  // namespace wh
