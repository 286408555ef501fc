#pragma once
// The in-flight pause button: pauses the game (time scale 0) and shows the
// pause screen. A window that loses the focus in flight pauses the same way,
// so the aircraft does not fly on unattended.
#include "engine/core/Component.h"

namespace wh {

class Node;

class PauseButton : public Component {
 public:
  Node* _pauseScreen = nullptr;

  void Pause();
  void update() override;
};

}  // namespace wh
