#pragma once
// ResultButtons: what the buttons of the result screens and the crash screen
// call. Each goes through the game manager that survives scene changes (and
// its loading screen); without one it logs and does nothing.
#include "engine/core/Component.h"

namespace wh {

class ResultButtons : public Component {
 public:
  void NextMission();
  /// Restarting forfeits the no-restart star of the next win.
  void RestartMission();
  void GoToHangar();
};

}  // namespace wh
