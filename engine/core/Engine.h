#pragma once
// The engine: scenes, the frame loop, clocks, routines and the systems
// (physics, audio, drawing) that plug into the loop.
//
// One frame (Engine::frame):
//   1. clocks advance (game time by dt × timeScale, capped by maximumDeltaTime)
//   2. pending starts, then every due fixed step:
//        fixedUpdate of components, systems' physicsStep (the physics world
//        steps and calls collision/trigger call points), routines waiting for
//        the fixed step
//   3. update of components, routines and delayed calls, lateUpdate
//   4. systems' afterFrame (drawing, sound), end-of-frame destruction,
//      a pending scene change.
// Time scale 0 stops fixed steps and game-time routines; real-time routines run.
//
// There is one current engine per thread of use (tests make their own): the
// one made last, and during a frame the one running it. Game code reaches it
// through wh::Engine::current() or a component's engine().
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace wh {

class Component;
class Input;
class SceneManager;
struct CloneMap;

/// A part of the engine that joins the frame loop (physics, audio, renderer).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Once per fixed step, after the components' fixedUpdate.
  virtual void physicsStep(float /*dt*/) {}
  /// Once per frame after lateUpdate.
  virtual void afterFrame() {}
  /// Order among systems in physicsStep/afterFrame; lower runs first.
  virtual int order() const { return 0; }
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* current();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return *input_; }
  SceneManager& scenes() { return *sceneManager_; }

  /// The system of type T, created on first use.
  template <typename T>
  T& system() {
    auto it = systems_.find(typeid(T));
    if (it == systems_.end()) {
      auto s = std::make_unique<T>(*this);
      T* raw = s.get();
      addSystem(typeid(T), std::move(s));
      return *raw;
    }
    return static_cast<T&>(*it->second);
  }
  template <typename T>
  T* findSystem() {
    auto it = systems_.find(typeid(T));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  /// Runs one frame of `realDeltaSeconds` of real time.
  void frame(float realDeltaSeconds);
  /// Runs frames of `frameSeconds` until `seconds` of real time have passed.
  void runFor(double seconds, float frameSeconds = 1.0f / 60.0f);
  /// Runs exactly n fixed steps, one frame of one fixed step each (tests).
  void stepFixed(int n = 1);

  // --- scenes and look-ups (active nodes only unless told)
  Scene& activeScene() { return *activeScene_; }
  /// Roots marked to survive scene changes live here.
  Scene& persistentScene() { return *persistent_; }
  std::vector<Scene*> loadedScenes();
  /// Replaces the active scene by `scene` (the old one is destroyed).
  void setActiveScene(std::unique_ptr<Scene> scene);
  Node* createNode(std::string name);
  Node* find(std::string_view name);
  Node* findWithTag(std::string_view tag);
  std::vector<Node*> findAllWithTag(std::string_view tag);
  template <typename T>
  T* findObjectOfType(bool includeInactive = false);
  template <typename T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false);
  /// Deep copy of a node tree with its components (fields copied, references
  /// inside the tree remapped); placed under `parent` or as a root of the active scene.
  Node* instantiate(const Node& original, Node* parent = nullptr);
  std::unique_ptr<Node> cloneDetached(const Node& original);

  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  Event<> onFrameEnd;
  /// Raised at end-of-frame destruction just before a node and its subtree
  /// (components included) are deleted, while all of them are still whole;
  /// lets holders of plain pointers into the tree let go. Handlers must not
  /// destroy or create nodes.
  Event<Node&> onNodeDestroying;
  /// The same for a component destroyed on its own (its node stays).
  Event<Component&> onComponentDestroying;

  // --- used by Node and Component
  void destroyLater(Node* node);
  void destroyLater(Component* c);
  void activateSubtree(Node& node);
  void deactivateSubtree(Node& node);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void componentAttached(Component& c);
  RoutineHandle startRoutine(Component* owner, Routine r);
  void stopRoutine(RoutineHandle h);
  void stopRoutines(Component* owner);
  void addDelayedCall(Component* owner, std::string name, double delay, double rate, bool realTime,
                      std::function<void()> fn);
  void cancelDelayedCalls(Component* owner, std::string_view name, bool all);
  bool hasDelayedCall(const Component* owner, std::string_view name) const;
  /// Starts a nested routine for the routine that is running now.
  std::uint64_t startChildRoutine(Routine r);
  /// Runs end-of-frame work now (destruction, scene change); used outside frames.
  void flushEndOfFrame();

 private:
  struct RoutineEntry {
    std::uint64_t id;
    std::uint64_t parent;  ///< routine awaiting this one, 0 for none
    Component* owner;
    Routine::Handle handle;
    std::int64_t suspendFrame = 0;
    bool armed = false;
    bool done = false;
  };
  struct DelayedCall {
    Component* owner;
    std::string name;
    double due;
    double rate;  ///< 0 for a single call
    bool realTime;
    std::function<void()> fn;
    bool cancelled = false;
  };

  void addSystem(std::type_index t, std::unique_ptr<EngineSystem> s);
  void runStarts();
  void runList(int which);
  void compactList(int which);
  void removeFromLists(Component& c);
  void resumeRoutine(RoutineEntry& e);
  bool due(RoutineEntry& e, bool fixedPhase);
  RoutineEntry* findRoutine(std::uint64_t id);
  void finishRoutine(RoutineEntry& e);
  void cloneInto(const Node& from, Node& to, CloneMap& map,
                 std::vector<std::pair<const Component*, Component*>>& pairs);
  void tickRoutines(bool fixedPhase);
  void tickDelayedCalls();
  void doFixedStep();
  void destroyNow(Node* node);
  template <typename F>
  void forEachNode(F&& f, bool includeInactive);

  Time time_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<SceneManager> sceneManager_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> activeScene_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemOrder_;
  std::vector<Component*> lists_[3];
  int listIteration_[3] = {0, 0, 0};
  std::vector<Component*> pendingStart_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  int routineTickDepth_ = 0;
  double gameTime_ = 0;
  std::uint64_t nextRoutineId_ = 0;
  std::uint64_t runningRoutine_ = 0;
  std::vector<DelayedCall> delayed_;
  std::vector<Node*> destroyNodes_;
  std::vector<Component*> destroyComponents_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
  friend class SceneManager;
};

template <typename F>
void Engine::forEachNode(F&& f, bool includeInactive) {
  for (Scene* s : loadedScenes())
    for (auto& r : s->roots()) r->forEachInSubtree(f, includeInactive);
}

template <typename T>
T* Engine::findObjectOfType(bool includeInactive) {
  for (Scene* s : loadedScenes())
    for (auto& r : s->roots())
      if (T* t = r->getComponentInChildren<T>(includeInactive)) {
        if (includeInactive || t->enabled()) return t;
      }
  return nullptr;
}

template <typename T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Scene* s : loadedScenes())
    for (auto& r : s->roots())
      for (T* t : r->getComponentsInChildren<T>(includeInactive))
        if (includeInactive || t->enabled()) out.push_back(t);
  return out;
}

}  // namespace wh
