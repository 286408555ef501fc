#pragma once
// Plain scene switches that replace the current scene at once (no loading
// screen): by name, back to "Menu" when a scene starts, and the "Back" of a
// loading placeholder.
#include "engine/core/Component.h"

#include <string>

namespace wh {

class SceneLoader : public Component {
 public:
  std::string SceneName;

  void LoadScene();
};

class LoadMenu : public Component {
 public:
  static constexpr const char* _sceneName = "Menu";
  void start() override;
};

class loading : public Component {
 public:
  void Back();
};

}  // namespace wh
