#include "engine/ui/Animator.h"

#include "engine/core/ActionList.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/AnimatorStateBehaviour.h"

namespace wh {

void Animator::setBool(const std::string& name, bool value) {
  for (auto& p : params_)
    if (p.first == name) {
      p.second = value;
      return;
    }
  if (!started_) {
    // Before start the parameter table comes from the controller.
    for (auto& p : controller.parameters)
      if (p.first == name) {
        params_ = controller.parameters;
        setBool(name, value);
        return;
      }
  }
  Log::error("Animator on \"" + (node() ? node()->path() : std::string("?")) + "\": no parameter \"" + name + "\"");
}

bool Animator::hasParameter(const std::string& name) const {
  for (auto& p : (params_.empty() ? controller.parameters : params_))
    if (p.first == name) return true;
  return false;
}

bool Animator::getBool(const std::string& name) const {
  for (auto& p : (params_.empty() ? controller.parameters : params_))
    if (p.first == name) return p.second;
  Log::error("Animator on \"" + (node() ? node()->path() : std::string("?")) + "\": no parameter \"" + name + "\"");
  return false;
}

float Animator::normalizedTime() const {
  const AnimatorState* s = controller.find(current_);
  if (!s || s->clip.length <= 0) return 1.0f;
  return time_ / s->clip.length;
}

void Animator::start() {
  if (params_.empty()) params_ = controller.parameters;
  started_ = true;
  if (current_.empty() && !controller.states.empty())
    enter(controller.defaultState.empty() ? controller.states.front().name : controller.defaultState);
}

void Animator::update() {
  const Time& t = engine()->time();
  step((useRealTime ? t.unscaledDeltaTime : t.deltaTime) * speed);
}

bool Animator::play(const std::string& state) {
  if (!controller.find(state)) {
    Log::error("Animator on \"" + (node() ? node()->path() : std::string("?")) + "\": no state \"" + state + "\"");
    return false;
  }
  enter(state);
  return true;
}

void Animator::enter(const std::string& name) {
  if (!current_.empty()) {
    const std::string old = current_;
    for (auto* b : node()->getComponents<AnimatorStateBehaviour>())
      if (b->isActiveAndEnabled() && b->state == old) b->onStateExit(*this, old);
    stateExited(old);
  }
  current_ = name;
  time_ = 0;
  sample();
  fireEvents(-1.0f, 0.0f);
  for (auto* b : node()->getComponents<AnimatorStateBehaviour>())
    if (b->isActiveAndEnabled() && b->state == name) b->onStateEnter(*this, name);
  stateEntered(name);
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (auto& [name, want] : t.conditions) {
    bool found = false;
    for (auto& p : params_)
      if (p.first == name) {
        found = true;
        if (p.second != want) return false;
      }
    if (!found) return false;
  }
  return true;
}

void Animator::step(float dt) {
  if (current_.empty()) return;
  const AnimatorState* s = controller.find(current_);
  if (!s) return;
  const float before = time_;
  float after = time_ + dt * s->speed;
  const float len = s->clip.length;
  if (len > 0 && s->clip.loop && after >= len) {
    fireEvents(before, len);
    after = std::fmod(after, len);
    fireEvents(-1.0f, after);
  } else {
    if (len > 0) after = std::min(after, len);
    fireEvents(before, after);
  }
  time_ = after;
  sample();
  if (current_ != s->name) return;  // an event changed the state
  const float norm = normalizedTime();
  for (const AnimatorTransition& t : controller.transitions) {
    if (t.from != "Any" && t.from != current_) continue;
    if (t.from == "Any" && t.to == current_) continue;
    if (!conditionsHold(t)) continue;
    if (t.hasExitTime && norm < t.exitTime) continue;
    enter(t.to);
    break;
  }
}

void Animator::sample() {
  const AnimatorState* s = controller.find(current_);
  if (!s) return;
  for (const AnimationTrack& tr : s->clip.tracks) {
    Node* target = tr.path.empty() ? node() : node()->find(tr.path);
    if (!target) continue;
    const Vec3 v = tr.sample(time_);
    switch (tr.property) {
      case AnimProperty::LocalPosition: target->setLocalPosition(v); break;
      case AnimProperty::LocalEulerAngles: target->setLocalEulerAngles(v); break;
      case AnimProperty::LocalScale: target->setLocalScale(v); break;
      case AnimProperty::Active:
        if (target->activeSelf() != (v.x > 0.5f)) target->setActive(v.x > 0.5f);
        break;
    }
  }
}

void Animator::fireEvents(float from, float to) {
  const AnimatorState* s = controller.find(current_);
  if (!s) return;
  const std::string state = current_;
  for (const AnimationEvent& e : s->clip.events) {
    if (!(e.time > from && e.time <= to)) continue;
    ActionList call;
    call.add(node(), e.component, e.operation, e.argument);
    call.run();
    if (current_ != state) return;
  }
}

WH_REGISTER_COMPONENT(Animator, [](auto& t) {
  t.field("controller", &Animator::controller);
  t.field("useRealTime", &Animator::useRealTime);
  t.field("speed", &Animator::speed);
});

WH_REGISTER_COMPONENT(AnimatorStateBehaviour, [](auto& t) { t.field("state", &AnimatorStateBehaviour::state); });

}  // namespace wh
