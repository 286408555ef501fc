#pragma once
// An animation state machine on a node: named states, bool parameters,
// transitions on them, one clip per state played over its length, and state
// enter/exit notifications to the AnimatorStateBehaviour components of the same
// node whose `state` names the state (and to the C++ events below). It steps
// once per frame on game time (stopped by a time scale of 0) unless
// `useRealTime`. It enters the default state when it starts.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"
#include "engine/ui/AnimatorController.h"

#include <string>
#include <vector>

namespace wh {

template <>
struct FieldCodec<AnimatorController> {
  static const char* typeName() { return "animator controller"; }
  static Json toJson(const AnimatorController& v) { return v.toJson(); }
  static std::string fromJson(AnimatorController& v, const Json& j, FieldContext&) {
    return AnimatorController::fromJson(v, j);
  }
};

class Animator : public Component {
 public:
  AnimatorController controller;
  bool useRealTime = false;
  float speed = 1.0f;

  void setBool(const std::string& name, bool value);
  /// False for an unknown parameter (with an error line).
  bool getBool(const std::string& name) const;
  bool hasParameter(const std::string& name) const;
  /// Jumps to a state now (exit and enter notifications run); false if unknown.
  bool play(const std::string& state);
  const std::string& currentState() const { return current_; }
  bool isInState(const std::string& name) const { return current_ == name; }
  /// Seconds into the current state's clip, and as a fraction of its length.
  float stateTime() const { return time_; }
  float normalizedTime() const;

  Event<const std::string&> stateEntered;
  Event<const std::string&> stateExited;

  void start() override;
  void update() override;
  /// Advances by dt seconds (update calls it with the frame's time).
  void step(float dt);

 private:
  void enter(const std::string& name);
  void sample();
  void fireEvents(float from, float to);
  bool conditionsHold(const AnimatorTransition& t) const;
  std::vector<std::pair<std::string, bool>> params_;
  std::string current_;
  float time_ = 0;
  bool started_ = false;
};

}  // namespace wh
