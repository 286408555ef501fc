#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace wh {

Component::~Component() = default;

Engine* Component::engine() const { return node_ ? node_->engine() : Engine::current(); }

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy() && !destroyed_; }

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  hierarchyChanged();
  Engine* eng = engine();
  if (!eng || !node_ || !node_->scene() || !node_->scene()->isLive() || !node_->activeInHierarchy()) return;
  if (e)
    EngineInternal::of(*eng).enableComponent(*this);
  else
    EngineInternal::of(*eng).disableComponent(*this);
}

void Component::destroy(Component* c) {
  if (!c || c->destroyed_) return;
  hierarchyChanged();
  if (Engine* e = c->engine()) EngineInternal::of(*e).destroyLater(c);
}


RoutineHandle Component::startRoutine(Routine routine) {
  Engine* e = engine();
  if (!e) return {};
  if (!isActiveAndEnabled()) {
    Log::warning("routine not started: component on \"" + (node_ ? node_->path() : std::string("?")) +
                 "\" is inactive");
    return {};
  }
  return EngineInternal::of(*e).startRoutine(this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle h) {
  if (Engine* e = engine()) EngineInternal::of(*e).stopRoutine(h);
}

void Component::stopAllRoutines() {
  if (Engine* e = engine()) EngineInternal::of(*e).stopRoutines(this);
}

void Component::invoke(std::string name, float delay, std::function<void()> fn, bool realTime) {
  if (Engine* e = engine())
    EngineInternal::of(*e).addDelayedCall(this, std::move(name), delay, 0, realTime, std::move(fn));
}

void Component::invokeRepeating(std::string name, float delay, float rate, std::function<void()> fn) {
  if (Engine* e = engine())
    EngineInternal::of(*e).addDelayedCall(this, std::move(name), delay, rate > 0 ? rate : 1e-6, false,
                                          std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
  if (Engine* e = engine()) EngineInternal::of(*e).cancelDelayedCalls(this, name, false);
}

void Component::cancelInvoke() {
  if (Engine* e = engine()) EngineInternal::of(*e).cancelDelayedCalls(this, {}, true);
}

bool Component::isInvoking(std::string_view name) const {
  Engine* e = engine();
  return e && EngineInternal::of(*e).hasDelayedCall(this, name);
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& ex) {
    Log::error(std::string("routine ended by an exception: ") + ex.what());
  } catch (...) {
    Log::error("routine ended by an exception");
  }
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine&& child) {
  wait = {};
  wait.kind = RoutineWait::Kind::Child;
  Engine* e = Engine::current();
  wait.child = e ? EngineInternal::of(*e).startChildRoutine(std::move(child)) : 0;
  return {};
}

}  // namespace wh
