#pragma once
// CrashTrigger: a crash volume, such as the layer just above the water
// surface. An aircraft entering it is crashed: its crash flag is set and it
// plays the water crash (SoundManager::Death(true) on the aircraft's node or
// below it). Cargo, water drops and other bodies pass unnoticed.
#include "engine/core/Component.h"

namespace wh {

class CrashTrigger : public Component {
 public:
  void onTriggerEnter(Collider& other) override;
};

}  // namespace wh
