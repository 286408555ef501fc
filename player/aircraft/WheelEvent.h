#pragma once
// WheelEvent: a behaviour on a state of the gear Animator (same node, `state`
// names the state). When the state is entered it finds the scene node named
// "Visual models", the GearAnimation below it and its `wheels` node, which it
// shows (isRetracting false) or hides (isRetracting true); then it calls
// `Gear()` on the SoundManager below "Visual models" (the gear sound), if
// there is one. A missing node or component is skipped.
#include "engine/ui/AnimatorStateBehaviour.h"

namespace wh {

class Node;

class WheelEvent : public AnimatorStateBehaviour {
 public:
  bool isRetracting = false;  ///< set per state: true hides the wheels
  Node* wheels = nullptr;     ///< filled in when the state is entered

  void onStateEnter(Animator& animator, const std::string& state) override;
};

}  // namespace wh
