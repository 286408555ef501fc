#pragma once
// FreeFlightCrashScreen: free flight has no lose screen, so a player who
// crashed would sit in the wreck with the engine dead. This watcher, on an
// always-active node of the Game UI, shows `_screen` (restart and hangar)
// `_delay` seconds of real time after the shown aircraft's crash flag is set
// in free flight (mission 0), and pauses the game. In a mission the mission's
// own lose screen answers a crash instead.
#include "engine/core/Component.h"

namespace wh {

class Aircraft;
class Node;

class FreeFlightCrashScreen : public Component {
 public:
  Node* _screen = nullptr;  ///< the crash screen, inactive until needed
  float _delay = 1.5f;      ///< s of real time between the crash and the screen

  void update() override;

 private:
  Aircraft* aircraft_ = nullptr;
  bool pending_ = false;
};

}  // namespace wh
