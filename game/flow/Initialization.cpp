/*
 * Runs start-up as a state machine stepped by update: a logo timer, a background load with
 * activation held back, and the hand-over. Begin_LoadScene starts the routine followProgress,
 * which watches the load frame by frame and moves the machine on. The shared `async` handle
 * connects the routine, the states and the failure check.
 */
#include "game/flow/Initialization.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"

namespace wh {
namespace {

Routine followProgress(Initialization* self) {
  for (;;) {
    if (self->loadFailed()) co_return;
    const float progress = self->async ? self->async->progress : 1.0f;
    // With activation held back the progress waits at 0.9, so a test for 1 would never pass.
    if (progress >= 0.85f) break;
    if (self->slider) self->slider->setValue(progress * 0.4f + 0.6f);
    co_await nextFrame();
  }
  self->state.SetState(Initialization::State::StartScene);
}

}  // namespace

void Initialization::awake() {
  state.bind(State::ShowLogo, nullptr, &Initialization::Update_ShowLogo, nullptr);
  state.bind(State::LoadScene, &Initialization::Begin_LoadScene, nullptr, nullptr);
  state.bind(State::StartScene, &Initialization::Begin_StartScene, &Initialization::Update_StartScene, nullptr);
}

void Initialization::start() { state.SetState(State::ShowLogo); }

void Initialization::update() { state.Update(); }

void Initialization::Update_ShowLogo() {
  loadCounter += engine()->time().deltaTime;
  // One second of a two-second logo gives 0.3. A logoTime of 0 skips the division, and the test
  // below still moves on.
  if (logoTime > 0) setSlider(loadCounter / logoTime * 0.6f);
  if (loadCounter > logoTime) state.SetState(State::LoadScene);
}

void Initialization::Begin_LoadScene() {
  async = engine()->scenes().loadSceneAsync(1);
  async->allowSceneActivation = false;
  startRoutine(followProgress(this));
}

void Initialization::Begin_StartScene() {
  setSlider(1.0f);
  if (async) async->allowSceneActivation = true;
}

// Polls only to log a failure that appears after the hand-over.
void Initialization::Update_StartScene() { loadFailed(); }

bool Initialization::loadFailed() {
  if (!async || !async->isDone || async->error.empty()) return false;
  if (!failureReported_) {
    // The loader has named the file and the place; the logo stays rather than a half-made menu.
    Log::error("Initialization: the game cannot start: " + async->error);
    failureReported_ = true;
  }
  return true;
}

void Initialization::setSlider(float v) {
  if (slider) slider->setValue(v);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(Initialization, [](auto& t) {
  t.field("logoTime", &Initialization::logoTime);
  t.field("slider", &Initialization::slider);
})
