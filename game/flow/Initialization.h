#pragma once
// The start-up scene's sequence: the logo for `logoTime` seconds, then the
// scene with build index 1 loaded in the background, then handed over.
// The slider runs 0 → 0.6 over the logo, 0.6 → 0.94 with the load's progress
// (0.6 + progress × 0.4 while progress is below 0.85), and 1 at the hand-over.
#include "engine/core/Component.h"
#include "game/flow/StateMachine.h"

#include <memory>

namespace wh {

class AsyncSceneLoad;
class Slider;

class Initialization : public Component {
 public:
  enum class State { ShowLogo = 0, LoadScene = 1, StartScene = 2, Count_ };

  float logoTime = 2.0f;     ///< s
  Slider* slider = nullptr;  ///< optional; value 0..1
  float loadCounter = 0.0f;  ///< s spent on the logo
  std::shared_ptr<AsyncSceneLoad> async;
  StateMachine<State, Initialization> state{this};

  void awake() override;
  void start() override;
  void update() override;

  void Update_ShowLogo();
  void Begin_LoadScene();
  void Begin_StartScene();
  void Update_StartScene();
  /// The load failed (the error is logged once); the start-up scene stays.
  bool loadFailed();

 private:
  void setSlider(float v);
  bool failureReported_ = false;
};

}  // namespace wh
