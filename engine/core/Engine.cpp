#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace wh {
namespace {
thread_local Engine* g_current = nullptr;
}  // namespace

template <typename F>
void Engine::forEachNode(F&& f, bool includeInactive) {
  for (Scene* s : {activeScene_.get(), persistent_.get()})
    for (auto& r : s->roots()) r->forEachInSubtree(f, includeInactive);
}

Engine* Engine::current() { return g_current; }

Engine::Engine()
    : input_(std::make_unique<Input>()),
      persistent_(std::make_unique<Scene>(this, "DontDestroyOnLoad")),
      activeScene_(std::make_unique<Scene>(this, "Untitled")),
      internal_(std::make_unique<EngineInternal>(*this)) {
  previous_ = g_current;
  g_current = this;
  persistent_->live_ = true;
  activeScene_->live_ = true;
  sceneManager_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  g_current = this;
  internal_->shutdown();
  g_current = previous_;
}

EngineInternal::EngineInternal(Engine& engine)
    : engine_(engine),
      time_(engine.time_),
      input_(engine.input_),
      sceneManager_(engine.sceneManager_),
      persistent_(engine.persistent_),
      activeScene_(engine.activeScene_) {}

void EngineInternal::shutdown() {
  // The surviving scene's nodes may listen to the active scene's, and the
  // other way round: all of them retire before any is freed.
  std::vector<Node*> retired;
  for (Scene* s : {activeScene_.get(), persistent_.get()}) retireRoots(*s, retired);
  for (Scene* s : {activeScene_.get(), persistent_.get()}) freeRoots(*s, retired);
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  delayed_.clear();
  systemOrder_.clear();
  systemsMadeInWalk_.clear();
  systems_.clear();
}

EngineSystem* Engine::systemOf(std::type_index t) { return internal_->systemOf(t); }
void Engine::addSystem(std::type_index t, std::unique_ptr<EngineSystem> s) { internal_->addSystem(t, std::move(s)); }
void Engine::frame(float realDeltaSeconds) { internal_->frame(realDeltaSeconds); }
void Engine::setActiveScene(std::unique_ptr<Scene> scene) { internal_->setActiveScene(std::move(scene)); }
std::unique_ptr<Node> Engine::cloneDetached(const Node& original) { return internal_->cloneDetached(original); }
Node* Engine::instantiate(const Node& original, Node* parent) { return internal_->instantiate(original, parent); }

EngineSystem* EngineInternal::systemOf(std::type_index t) {
  auto it = systems_.find(t);
  return it == systems_.end() ? nullptr : it->second.get();
}

void EngineInternal::orderSystem(EngineSystem* s) {
  systemOrder_.push_back(s);
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
}

void EngineInternal::addSystem(std::type_index t, std::unique_ptr<EngineSystem> s) {
  EngineSystem* made = s.get();
  systems_.emplace(t, std::move(s));
  if (systemWalkDepth_ > 0)
    systemsMadeInWalk_.push_back(made);
  else
    orderSystem(made);
}

template <typename F>
void EngineInternal::forEachSystem(F&& f) {
  ++systemWalkDepth_;
  for (EngineSystem* s : systemOrder_) f(*s);
  if (--systemWalkDepth_ > 0) return;
  for (EngineSystem* s : systemsMadeInWalk_) orderSystem(s);
  systemsMadeInWalk_.clear();
}

std::vector<Scene*> Engine::loadedScenes() { return {activeScene_.get(), persistent_.get()}; }

// --- frame loop -----------------------------------------------------------------

void EngineInternal::frame(float realDeltaSeconds) {
  // Whatever engine was made last, code reached from this frame's call
  // points (Engine::current()) finds the one that runs it.
  Engine* const outside = g_current;
  g_current = &engine_;
  inFrame_ = true;
  Time& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = realDeltaSeconds;
  t.realtimeSinceStartup += realDeltaSeconds;
  t.unscaledTime += realDeltaSeconds;
  float dt = std::min(realDeltaSeconds, t.maximumDeltaTime) * std::max(0.0f, t.timeScale);
  gameTime_ += static_cast<double>(dt);

  runStarts();
  const double step = static_cast<double>(t.fixedDeltaTime);
  while (step > 0 && t.fixedTime + step <= gameTime_ + 1e-9) {
    t.fixedTime += step;
    doFixedStep();
  }

  t.inFixedStep = false;
  t.time = gameTime_;
  t.deltaTime = dt;
  runStarts();
  runList(FrameList::Update);
  tickRoutines(false);
  tickDelayedCalls();
  runList(FrameList::LateUpdate);
  forEachSystem([](EngineSystem& s) { s.afterFrame(); });
  engine_.onFrameEnd();
  inFrame_ = false;
  flushEndOfFrame();
  input_->beginFrame();
  g_current = outside;
}

void EngineInternal::doFixedStep() {
  Time& t = time_;
  t.inFixedStep = true;
  t.deltaTime = t.fixedDeltaTime;
  t.time = t.fixedTime;
  ++t.fixedStepCount;
  runStarts();
  runList(FrameList::FixedUpdate);
  forEachSystem([&t](EngineSystem& s) { s.physicsStep(t.fixedDeltaTime); });
  tickRoutines(true);
  t.inFixedStep = false;
}

void Engine::runFor(double seconds, float frameSeconds) {
  double done = 0;
  while (done + 1e-9 < seconds && !quitRequested_) {
    frame(frameSeconds);
    done += frameSeconds;
  }
}

void Engine::stepFixed(int n) {
  for (int i = 0; i < n; ++i) {
    float scale = time_.timeScale;
    float real = scale > 0 ? time_.fixedDeltaTime / scale : time_.fixedDeltaTime;
    frame(real);
  }
}

void EngineInternal::runStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      if (!c || c->started_ || !c->live_ || c->destroyed_) continue;
      c->started_ = true;
      c->start();
    }
  }
}

void EngineInternal::runList(FrameList which) {
  const int index = static_cast<int>(which);
  auto& list = lists_[index];
  ++listIteration_[index];
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_) continue;
    switch (which) {
      case FrameList::Update: c->update(); break;
      case FrameList::FixedUpdate: c->fixedUpdate(); break;
      case FrameList::LateUpdate: c->lateUpdate(); break;
    }
  }
  if (--listIteration_[index] == 0) compactList(index);
}

void EngineInternal::compactList(int which) {
  auto& list = lists_[which];
  if (std::find(list.begin(), list.end(), nullptr) == list.end()) return;
  std::erase(list, nullptr);
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->listSlot_[which] = static_cast<int>(i);
}

void EngineInternal::removeFromLists(Component& c) {
  for (int i = 0; i < 3; ++i) {
    if (c.listSlot_[i] >= 0) {
      lists_[i][static_cast<std::size_t>(c.listSlot_[i])] = nullptr;
      c.listSlot_[i] = -1;
      if (listIteration_[i] == 0) compactList(i);
    }
  }
}

// --- component lifecycle ---------------------------------------------------------

void EngineInternal::componentAttached(Component& c) {
  if (!c.node_ || !c.node_->activeInHierarchy()) return;
  if (!c.awakened_) {
    c.awakened_ = true;
    c.awake();
  }
  if (c.enabled_ && !c.destroyed_ && c.node_->activeInHierarchy()) enableComponent(c);
}

void EngineInternal::enableComponent(Component& c) {
  if (c.live_ || c.destroyed_) return;
  c.live_ = true;
  static constexpr unsigned masks[3] = {Component::kUpdate, Component::kFixedUpdate, Component::kLateUpdate};
  for (int i = 0; i < 3; ++i) {
    if ((c.callMask_ & masks[i]) && c.listSlot_[i] < 0) {
      c.listSlot_[i] = static_cast<int>(lists_[i].size());
      lists_[i].push_back(&c);
    }
  }
  if (!c.started_) pendingStart_.push_back(&c);
  c.onEnable();
}

void EngineInternal::disableComponent(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  removeFromLists(c);
  stopRoutines(&c);
  cancelDelayedCalls(&c, {}, true);
  c.onDisable();
}

std::vector<Component*>& EngineInternal::borrowSubtreeList() {
  if (subtreeDepth_ == subtreeLists_.size()) subtreeLists_.push_back(std::make_unique<std::vector<Component*>>());
  std::vector<Component*>& list = *subtreeLists_[subtreeDepth_++];
  list.clear();
  return list;
}

void EngineInternal::activateSubtree(Node& node) {
  std::vector<Component*>& comps = borrowSubtreeList();
  node.collectComponents(comps, false);
  for (Component* c : comps) componentAttached(*c);
  --subtreeDepth_;
}

void EngineInternal::deactivateSubtree(Node& node) {
  std::vector<Component*>& comps = borrowSubtreeList();
  node.collectComponents(comps, false);
  for (Component* c : comps) disableComponent(*c);
  --subtreeDepth_;
}

void EngineInternal::destroyLater(Node* node) {
  if (!node || node->destroyed_) return;
  node->destroyed_ = true;
  Node::lookupsChanged();
  destroyNodes_.push_back(node);
  if (!inFrame_ && node->scene_ && !node->scene_->isLive()) flushEndOfFrame();
}

void EngineInternal::destroyLater(Component* c) {
  if (!c || c->destroyed_) return;
  c->destroyed_ = true;
  destroyComponents_.push_back(c);
}

void EngineInternal::retireNow(Node* node) {
  engine_.onNodeDestroying(*node);
  std::vector<Component*> comps;
  node->collectComponents(comps, true);
  for (Component* c : comps) disableComponent(*c);
  for (Component* c : comps) {
    if (c->retired_) continue;
    c->retired_ = true;
    c->destroyed_ = true;
    if (c->awakened_) c->onDestroy();
    stopRoutines(c);
    cancelDelayedCalls(c, {}, true);
    std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
  }
}

void EngineInternal::retireRoots(Scene& scene, std::vector<Node*>& retired) {
  const std::size_t first = retired.size();
  for (auto& r : scene.roots_) retired.push_back(r.get());
  for (std::size_t i = first; i < retired.size(); ++i) retireNow(retired[i]);
}

void EngineInternal::freeRoots(Scene& scene, std::vector<Node*>& retired) {
  std::sort(retired.begin(), retired.end());
  while (!scene.roots_.empty()) {
    Node* r = scene.roots_.back().get();
    // A root made while the others retired has not been told yet.
    if (!std::binary_search(retired.begin(), retired.end(), r)) retireNow(r);
    freeNow(r);
  }
}

void EngineInternal::destroySceneNow(Scene& scene) {
  // Every component hears onDisable and onDestroy before any node is freed,
  // so one that unsubscribes from another's events (the radar from the
  // mission, the HUD from the tutorial) finds it whole, whatever the order.
  std::vector<Node*> retired;
  retireRoots(scene, retired);
  freeRoots(scene, retired);
}

void EngineInternal::destroyNow(Node* node) {
  retireNow(node);
  freeNow(node);
}

void EngineInternal::freeNow(Node* node) {
  if (node->parent_) {
    auto& sib = node->parent_->children_;
    std::erase_if(sib, [node](auto& p) { return p.get() == node; });
  } else if (node->scene_) {
    node->scene_->release(node);  // the returned owner goes out of scope: the node is deleted here
  }
}

void EngineInternal::flushEndOfFrame() {
  while (!destroyComponents_.empty() || !destroyNodes_.empty()) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (Component* c : comps) {
      engine_.onComponentDestroying(*c);
      disableComponent(*c);
      if (c->awakened_ && !c->retired_) c->onDestroy();
      c->retired_ = true;
      stopRoutines(c);
      cancelDelayedCalls(c, {}, true);
      std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
      Node* n = c->node_;
      if (n) std::erase_if(n->components_, [c](auto& p) { return p.get() == c; });
    }
    auto nodes = std::move(destroyNodes_);
    destroyNodes_.clear();
    // A node may be inside another one destroyed in the same frame: destroy outermost first.
    for (Node* n : nodes) {
      bool insideOther = false;
      for (Node* o : nodes)
        if (o != n && n->isChildOf(o)) insideOther = true;
      if (!insideOther) destroyNow(n);
    }
  }
  sceneManager_->applyPending();
}

// --- routines -------------------------------------------------------------------

EngineInternal::RoutineEntry* EngineInternal::findRoutine(std::uint64_t id) {
  for (auto& r : routines_)
    if (r->id == id) return r.get();
  return nullptr;
}

RoutineHandle EngineInternal::startRoutine(Component* owner, Routine r) {
  if (!r.valid()) return {};
  auto e = std::make_unique<RoutineEntry>();
  e->id = ++nextRoutineId_;
  e->parent = 0;
  e->owner = owner;
  e->handle = r.release();
  RoutineEntry* raw = e.get();
  routines_.push_back(std::move(e));
  resumeRoutine(*raw);
  return {raw->id};
}

std::uint64_t EngineInternal::startChildRoutine(Routine r) {
  RoutineEntry* parent = findRoutine(runningRoutine_);
  if (!parent || !r.valid()) return 0;
  auto e = std::make_unique<RoutineEntry>();
  e->id = ++nextRoutineId_;
  e->parent = parent->id;
  e->owner = parent->owner;
  e->handle = r.release();
  RoutineEntry* raw = e.get();
  routines_.push_back(std::move(e));
  resumeRoutine(*raw);
  return raw->id;
}

void EngineInternal::resumeRoutine(RoutineEntry& e) {
  std::uint64_t previous = runningRoutine_;
  runningRoutine_ = e.id;
  ++routineTickDepth_;
  e.handle.resume();
  --routineTickDepth_;
  runningRoutine_ = previous;
  if (e.done || e.handle.done()) {
    finishRoutine(e);
    return;
  }
  // Arm the wait it stopped at.
  RoutineWait& w = e.handle.promise().wait;
  e.suspendFrame = time_.frameCount;
  e.armed = true;
  if (w.kind == RoutineWait::Kind::GameSeconds) w.seconds += gameTime_;
  if (w.kind == RoutineWait::Kind::RealSeconds) w.seconds += time_.realtimeSinceStartup;
  if (w.kind == RoutineWait::Kind::Frames) w.frames = static_cast<int>(time_.frameCount) + std::max(1, w.frames);
}

void EngineInternal::finishRoutine(RoutineEntry& e) {
  e.done = true;
  if (e.handle && routineTickDepth_ == 0) {
    e.handle.destroy();
    e.handle = {};
  }
  // Children of a finished routine end with it.
  for (auto& r : routines_)
    if (!r->done && r->parent == e.id) {
      if (r->id == runningRoutine_) {
        r->done = true;
      } else {
        finishRoutine(*r);
      }
    }
}

bool EngineInternal::due(RoutineEntry& e, bool fixedPhase) {
  RoutineWait& w = e.handle.promise().wait;
  using K = RoutineWait::Kind;
  if (w.kind == K::FixedStep) return fixedPhase;
  if (fixedPhase) return false;
  if (time_.frameCount <= e.suspendFrame && w.kind != K::Child) return false;
  switch (w.kind) {
    case K::None: return true;
    case K::GameSeconds: return gameTime_ + 1e-9 >= w.seconds;
    case K::RealSeconds: return time_.realtimeSinceStartup + 1e-9 >= w.seconds;
    case K::Frames: return time_.frameCount >= w.frames;
    case K::Until: return !w.condition || w.condition();
    case K::Child: {
      RoutineEntry* c = findRoutine(w.child);
      return !c || c->done;
    }
    default: return true;
  }
}

void EngineInternal::tickRoutines(bool fixedPhase) {
  ++routineTickDepth_;
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->done || !e->handle) continue;
    // A routine waiting on a child runs after it in the same tick, since children come later in the list.
    if (!due(*e, fixedPhase)) continue;
    --routineTickDepth_;
    resumeRoutine(*e);
    ++routineTickDepth_;
  }
  --routineTickDepth_;
  if (routineTickDepth_ == 0) {
    for (auto& r : routines_)
      if (r->done && r->handle) {
        r->handle.destroy();
        r->handle = {};
      }
    std::erase_if(routines_, [](auto& r) { return r->done; });
  }
}

void EngineInternal::stopRoutine(RoutineHandle h) {
  if (RoutineEntry* e = findRoutine(h.id)) {
    if (e->id == runningRoutine_ || routineTickDepth_ > 0) {
      e->done = true;
      finishRoutine(*e);
    } else {
      finishRoutine(*e);
      std::erase_if(routines_, [](auto& r) { return r->done && !r->handle; });
    }
  }
}

void EngineInternal::stopRoutines(Component* owner) {
  for (auto& r : routines_)
    if (!r->done && r->owner == owner) finishRoutine(*r);
  if (routineTickDepth_ == 0) std::erase_if(routines_, [](auto& r) { return r->done && !r->handle; });
}

// --- delayed calls ---------------------------------------------------------------

void EngineInternal::addDelayedCall(Component* owner, std::string name, double delay, double rate, bool realTime,
                            std::function<void()> fn) {
  double now = realTime ? time_.realtimeSinceStartup : gameTime_;
  delayed_.push_back({owner, std::move(name), now + std::max(0.0, delay), rate, realTime, std::move(fn)});
}

void EngineInternal::cancelDelayedCalls(Component* owner, std::string_view name, bool all) {
  for (auto& d : delayed_)
    if (d.owner == owner && (all || d.name == name)) d.cancelled = true;
}

bool EngineInternal::hasDelayedCall(const Component* owner, std::string_view name) const {
  for (auto& d : delayed_)
    if (!d.cancelled && d.owner == owner && (name.empty() || d.name == name)) return true;
  return false;
}

void EngineInternal::tickDelayedCalls() {
  for (std::size_t i = 0; i < delayed_.size(); ++i) {
    double now = delayed_[i].realTime ? time_.realtimeSinceStartup : gameTime_;
    if (delayed_[i].cancelled || now + 1e-9 < delayed_[i].due) continue;
    auto fn = delayed_[i].fn;  // the call may add calls and move the vector
    if (delayed_[i].rate > 0)
      delayed_[i].due += delayed_[i].rate;
    else
      delayed_[i].cancelled = true;
    if (fn) fn();
  }
  std::erase_if(delayed_, [](const DelayedCall& d) { return d.cancelled; });
}

// --- scenes and look-ups ---------------------------------------------------------

void EngineInternal::setActiveScene(std::unique_ptr<Scene> scene) {
  destroySceneNow(*activeScene_);
  activeScene_ = std::move(scene);
  Node::lookupsChanged();
  activeScene_->engine_ = &engine_;
  time_.timeScale = 1.0f;
  activeScene_->live_ = true;
  // Roots may be added while earlier ones wake up (those wake as they are
  // added), and a root that wakes may move to the persistent scene: walk a
  // copy, so no root is skipped.
  std::vector<Node*> roots;
  for (auto& r : activeScene_->roots_) roots.push_back(r.get());
  for (Node* r : roots) {
    r->updateActiveInHierarchy(true);
    if (r->activeInHierarchy()) activateSubtree(*r);
  }
}

Node* Engine::createNode(std::string name) { return activeScene_->createRoot(std::move(name)); }

Node* Engine::find(std::string_view name) {
  if (name.find('/') != std::string_view::npos) {
    for (Scene* s : loadedScenes())
      if (Node* n = s->find(name); n && n->activeInHierarchy()) return n;
    return nullptr;
  }
  Node* found = nullptr;
  forEachNode(
      [&](const Node& n) {
        if (!found && n.name() == name && !n.isDestroyed()) found = const_cast<Node*>(&n);
      },
      false);
  return found;
}

Node* Engine::findWithTag(std::string_view tag) {
  Node* found = nullptr;
  forEachNode(
      [&](const Node& n) {
        if (!found && n.tag() == tag && !n.isDestroyed()) found = const_cast<Node*>(&n);
      },
      false);
  return found;
}

std::vector<Node*> Engine::findAllWithTag(std::string_view tag) {
  std::vector<Node*> out;
  forEachNode(
      [&](const Node& n) {
        if (n.tag() == tag && !n.isDestroyed()) out.push_back(const_cast<Node*>(&n));
      },
      false);
  return out;
}

void EngineInternal::cloneInto(const Node& from, Node& to, CloneMap& map,
                       std::vector<std::pair<const Component*, Component*>>& pairs) {
  map.nodes[&from] = &to;
  to.setTag(from.tag());
  to.setLayer(from.layer());
  to.activeSelf_ = from.activeSelf_;
  to.localPosition_ = from.localPosition_;
  to.localRotation_ = from.localRotation_;
  to.localScale_ = from.localScale_;
  to.markDirty();
  for (auto& c : from.components_) {
    if (c->destroyed_) continue;
    if (!c->type_ || !c->type_->create) {
      Log::warning("instantiate: component on \"" + from.path() + "\" has no registered type and is not copied");
      continue;
    }
    Component* copy = c->type_->create(to);
    copy->enabled_ = c->enabled_;
    pairs.emplace_back(c.get(), copy);
  }
  for (auto& ch : from.children_) {
    if (ch->destroyed_) continue;
    Node* child = to.createChild(ch->name_);
    cloneInto(*ch, *child, map, pairs);
  }
}

std::unique_ptr<Node> EngineInternal::cloneDetached(const Node& original) {
  auto root = std::make_unique<Node>(original.name());
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  cloneInto(original, *root, map, pairs);
  for (auto& [from, to] : pairs)
    for (const FieldInfo* f : from->type_->allFields()) f->copy(*from, *to, &map);
  root->updateActiveInHierarchy(true);
  return root;
}

Node* EngineInternal::instantiate(const Node& original, Node* parent) {
  auto root = cloneDetached(original);
  Node* raw = root.get();
  if (!parent) {
    activeScene_->adopt(std::move(root));
    return raw;
  }
  raw->parent_ = parent;
  raw->setSceneRecursive(parent->scene_);
  raw->updateActiveInHierarchy(parent->activeInHierarchy());
  parent->children_.push_back(std::move(root));
  raw->markDirty();
  if (parent->scene_ && parent->scene_->isLive() && raw->activeInHierarchy()) activateSubtree(*raw);
  return raw;
}

}  // namespace wh
