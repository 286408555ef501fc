#pragma once
// GearAnimation: on the visual model of an aircraft with retractable gear
// (below the aircraft node), next to the model's Animator, whose bool
// parameter "Deploying" is true while the gear moves.
//
// Every frame: when the gear channel (inputGears_output) has gone to the other
// side of 0.5 since `wasDeployed` and no movement runs, "Deploying" becomes
// true, OnAnimationStarted is raised, `wasDeployed` takes the channel value
// and after `deployTime` − 3 s (at least the next frame) "Deploying" becomes
// false and OnAnimationDone is raised. A change during a movement starts its
// own movement in the first frame after the running one ends.
//
// Sides rather than exact values: a gear channel that moves gradually (the
// flight model's G key filters it) makes one movement, not one per frame.
//
// Without an aircraft above, an Animator beside it or a "Deploying"
// parameter, it logs one error and does nothing.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace wh {

class Animator;
class GAircraft;
class Node;

class GearAnimation : public Component {
 public:
  GAircraft* _aircraft = nullptr;  ///< among the node's ancestors, found at start
  Animator* animator = nullptr;    ///< on the same node, found at start
  float wasDeployed = 1.0f;        ///< gear channel value at the last movement's start
  float deployed = 0.0f;           ///< kept for scenes; not used
  float deployTime = 4.0f;         ///< s; the movement lasts deployTime − 3
  Node* wheels = nullptr;          ///< node holding the wheel meshes (shown and hidden by WheelEvent)
  Event<> OnAnimationStarted;
  Event<> OnAnimationDone;

  /// Raise the events (for animation clips to call).
  void AnimationStarted() { OnAnimationStarted(); }
  void AnimationDone() { OnAnimationDone(); }

  void start() override;
  void update() override;
  /// A movement cut short (model switched off) still ends: "Deploying" false, OnAnimationDone.
  void onDisable() override;
  bool isMoving() const { return moving_; }

 private:
  Routine endOfMovement();
  void finishMovement();
  bool ready_ = false;
  bool moving_ = false;
};

}  // namespace wh
