#pragma once
// The pause screen: resume, settings, restart and back to the hangar. It
// fades in on real time (its CanvasGroup's fade), since the game time stands
// still while it shows.
#include "engine/core/Component.h"

namespace wh {

class Node;

class PauseScreen : public Component {
 public:
  Node* _settingsScreen = nullptr;

  void ResumeGame();
  /// The game stays paused behind the settings screen.
  void GoToSettings();
  void RestartMission();
  void GoToHangar();

  void onEnable() override;
};

}  // namespace wh
