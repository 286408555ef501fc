#pragma once
// The player aircraft's sounds: engine, gear, crash and checkpoint.
#include "engine/core/Component.h"

namespace wh {

class SoundManager : public Component {
 public:
  /// The crash sound; `water` picks the water crash.
  void Death(bool water);
  void CheckPoint();
};

}  // namespace wh
