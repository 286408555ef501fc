#pragma once
// BaseAnimation: a timed animation of explanatory screens (a pulsing brake
// lamp, a throttle slider running up and down). StartAnimation(t, u) runs a
// routine that adds up real time (these screens are shown over the paused
// game) and sets Progress = elapsed / t, clamped to 0..1; it calls
// UpdateValues every u seconds (every frame for u = 0) and ends after the
// step at which the elapsed time reached t, calling onCompleted, which raises
// OnCompleted and starts over when `_loop` is set.
//
// Order of the overridable steps: ResetAnimation, UpdateValues, onCompleted,
// onStarted, onRestart, StartAnimation, StopAnimation, RestartAnimation.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace wh {

class Node;

class BaseAnimation : public Component {
 public:
  bool _isAnimating = false;
  float _animatationTime = 0.0f;   ///< s, length of one run
  float _animateUpdateTime = 0.0f; ///< s between steps; 0 = every frame
  float _progress = 0.0f;          ///< 0..1
  bool _loop = false;              ///< start over at the end

  Event<> OnStarted;
  Event<> OnCompleted;
  Event<> OnRestart;

  bool IsAnimating() const { return _isAnimating; }
  bool Loop() const { return _loop; }
  float AnimationTime() const { return _animatationTime; }
  float Progress() const { return _progress; }
  Node* Self() const { return node(); }

  /// Progress 0, not animating (the routine ends at its next step).
  virtual void ResetAnimation();
  /// Applies the current progress to the animated widgets.
  virtual void UpdateValues() {}
  virtual void onCompleted();
  virtual void onStarted();
  virtual void onRestart();
  virtual void StartAnimation(float animationTime, float customUpdateTime = 0.0f);
  virtual void StopAnimation();
  virtual void RestartAnimation();

 private:
  static Routine Run(BaseAnimation* self, unsigned run);
  unsigned run_ = 0;  ///< grows with every start; an older routine sees it and ends
};

}  // namespace wh
