#include "engine/ui/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace wh {

struct Tween::State {
  Engine* engine = nullptr;
  RoutineHandle routine;
  float elapsed = 0;
  float duration = 0;
  float value = 0;
  bool playing = true;
  bool complete = false;
};

float evaluateEase(Ease ease, float t) {
  t = clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
  }
  return t;
}

namespace {

// Marks the tween ended when the routine's frame goes away, whether it ran to
// its end or was stopped with its owner.
struct EndGuard {
  Tween::State* s;
  ~EndGuard() { s->playing = false; }
};

Routine run(std::shared_ptr<Tween::State> s, float from, float to, std::function<void(float)> apply,
            TweenOptions o) {
  EndGuard guard{s.get()};
  for (;;) {
    co_await nextFrame();
    const Time& t = s->engine->time();
    s->elapsed += o.clock == TweenClock::Real ? t.unscaledDeltaTime : t.deltaTime;
    const float p = s->duration > 0 ? clamp01(s->elapsed / s->duration) : 1.0f;
    const float v = p >= 1.0f ? to : lerpUnclamped(from, to, evaluateEase(o.ease, p));
    s->value = v;
    apply(v);
    if (o.onStep) o.onStep(v);
    if (p >= 1.0f) break;
  }
  s->playing = false;
  s->complete = true;
  if (o.onComplete) o.onComplete();
}

}  // namespace

Tween Tween::start(Component& owner, float from, float to, float duration, std::function<void(float)> apply,
                   TweenOptions o) {
  auto s = std::make_shared<State>();
  s->engine = owner.engine() ? owner.engine() : Engine::current();
  s->duration = duration;
  s->value = from;
  if (duration <= 0 || !s->engine || !owner.isActiveAndEnabled()) {
    // Nothing to animate (or no routine can run on the owner): jump to the end.
    s->value = to;
    s->elapsed = std::max(0.0f, duration);
    apply(to);
    if (o.onStep) o.onStep(to);
    s->playing = false;
    s->complete = true;
    if (o.onComplete) o.onComplete();
    return Tween(s);
  }
  s->routine = owner.startRoutine(run(s, from, to, std::move(apply), std::move(o)));
  return Tween(s);
}

Tween Tween::value(Component& owner, float from, float to, float duration, std::function<void(float)> apply,
                   TweenOptions options) {
  return start(owner, from, to, duration, std::move(apply), std::move(options));
}

Tween Tween::fade(CanvasGroup& group, float to, float duration, TweenOptions options) {
  CanvasGroup* g = &group;
  return start(group, group.alpha, to, duration, [g](float a) { g->alpha = a; }, std::move(options));
}

Tween Tween::fade(Graphic& graphic, float to, float duration, TweenOptions options) {
  Graphic* g = &graphic;
  return start(graphic, graphic.color.w, to, duration, [g](float a) { g->color.w = a; }, std::move(options));
}

Tween Tween::rotate(Component& owner, Node& target, const Vec3& toDeg, float duration, TweenOptions options) {
  Node* n = &target;
  const Quat from = target.localRotation();
  const Quat to = euler(toDeg);
  // The shortest way: slerp picks the nearer of q and -q.
  return start(owner, 0.0f, 1.0f, duration,
               [n, from, to](float f) { n->setLocalRotation(glm::slerp(from, to, f)); }, std::move(options));
}

Tween Tween::move(RectTransform& rect, const Vec2& to, float duration, TweenOptions options) {
  RectTransform* r = &rect;
  const Vec2 from = rect.anchoredPosition;
  return start(rect, 0.0f, 1.0f, duration,
               [r, from, to](float f) {
                 r->anchoredPosition = from + (to - from) * f;
                 r->changed();
               }, std::move(options));
}

bool Tween::isPlaying() const { return state_ && state_->playing; }
bool Tween::isComplete() const { return state_ && state_->complete; }

void Tween::stop() {
  if (!state_ || !state_->playing) return;
  state_->playing = false;
  if (state_->engine && state_->routine) EngineInternal::of(*state_->engine).stopRoutine(state_->routine);
}

float Tween::progress() const {
  if (!state_) return 0;
  return state_->duration > 0 ? clamp01(state_->elapsed / state_->duration) : 1.0f;
}

float Tween::current() const { return state_ ? state_->value : 0.0f; }

}  // namespace wh
