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

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace wh {

class EngineInternal;
class Input;
class SceneManager;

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
    if (EngineSystem* s = systemOf(typeid(T))) return static_cast<T&>(*s);
    auto s = std::make_unique<T>(*this);
    T* raw = s.get();
    addSystem(typeid(T), std::move(s));
    return *raw;
  }
  template <typename T>
  T* findSystem() {
    return static_cast<T*>(systemOf(typeid(T)));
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
  /// As findObjectsOfType, into `out` (cleared first; no allocation once it has grown).
  template <typename T>
  void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false);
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

  // Nodes, components and scenes report their changes through the engine's
  // internal side (engine/core/EngineInternal.h), not through this class.

 private:
  friend class EngineInternal;
  EngineSystem* systemOf(std::type_index t);
  void addSystem(std::type_index t, std::unique_ptr<EngineSystem> s);
  template <typename F>
  void forEachNode(F&& f, bool includeInactive);  // defined where it is used, in Engine.cpp

  Time time_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<SceneManager> sceneManager_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> activeScene_;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
  std::unique_ptr<EngineInternal> internal_;  ///< last: it goes first, while the scenes still exist
};

template <typename T>
T* Engine::findObjectOfType(bool includeInactive) {
  for (Scene* s : {&activeScene(), &persistentScene()})
    for (auto& r : s->roots())
      if (T* t = r->getComponentInChildren<T>(includeInactive)) {
        if (includeInactive || t->enabled()) return t;
      }
  return nullptr;
}

template <typename T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  findObjectsOfType(out, includeInactive);
  return out;
}

template <typename T>
void Engine::findObjectsOfType(std::vector<T*>& out, bool includeInactive) {
  out.clear();
  for (Scene* s : {&activeScene(), &persistentScene()})
    for (auto& r : s->roots())
      r->forEachInSubtree(
          [&](const Node& n) {
            n.forEachComponent<T>([&](T& t) {
              if (includeInactive || t.enabled()) out.push_back(&t);
            });
          },
          includeInactive);
}

}  // namespace wh
