/*
 * Drives a timed run as a coroutine that measures unscaled time, stores the progress and hands
 * each step to the virtual UpdateValues. The `_isAnimating` flag carries the end of a run: once it
 * is cleared, the loop calls onCompleted at its next turn and leaves. Each start raises run_, so
 * an older routine that wakes up later leaves without completing.
 */
#include "player/effects/BaseAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void BaseAnimation::ResetAnimation() {
  _progress = 0.0f;
  _isAnimating = false;
}

void BaseAnimation::onCompleted() {
  OnCompleted();
  if (_loop) RestartAnimation();
}

void BaseAnimation::onStarted() { OnStarted(); }

void BaseAnimation::onRestart() { OnRestart(); }

void BaseAnimation::StartAnimation(float animationTime, float customUpdateTime) {
  _animatationTime = animationTime;
  _animateUpdateTime = customUpdateTime;
  // A restart from inside the running routine's completion leaves that
  // routine to end on its own; it sees the new run number and stops.
  startRoutine(Run(this, ++run_));
}

void BaseAnimation::StopAnimation() { _isAnimating = false; }

void BaseAnimation::RestartAnimation() {
  onRestart();
  ResetAnimation();
  StartAnimation(_animatationTime, _animateUpdateTime);
}

Routine BaseAnimation::Run(BaseAnimation* self, unsigned run) {
  const Time& clock = self->engine()->time();
  const double started = clock.unscaledTime;
  self->_isAnimating = true;
  self->onStarted();
  while (self->run_ == run) {
    if (!self->_isAnimating) {
      self->onCompleted();
      co_return;
    }
    if (self->_animateUpdateTime > 0.0f)
      co_await waitRealSeconds(self->_animateUpdateTime);
    else
      co_await nextFrame();
    // A new run may have started during the wait; going on would overwrite its progress.
    if (self->run_ != run) co_return;
    const float elapsed = static_cast<float>(clock.unscaledTime - started);
    // A run of length 0 is complete at its first step, which also avoids dividing by zero. With
    // 1.5 s of 3 s elapsed the progress is 0.5.
    self->_progress = self->_animatationTime > 0.0f ? clamp01(elapsed / self->_animatationTime) : 1.0f;
    // The last step still reaches UpdateValues with progress 1; onCompleted follows at the top of
    // the loop without another wait.
    if (elapsed >= self->_animatationTime) self->_isAnimating = false;
    self->UpdateValues();
  }
}

WH_REGISTER_COMPONENT(BaseAnimation, [](auto& t) {
  t.field("_loop", &BaseAnimation::_loop);
  t.field("_animatationTime", &BaseAnimation::_animatationTime);
  t.field("_animateUpdateTime", &BaseAnimation::_animateUpdateTime);
  t.op("StopAnimation", &BaseAnimation::StopAnimation);
  t.op("RestartAnimation", &BaseAnimation::RestartAnimation);
});

}  // namespace wh
