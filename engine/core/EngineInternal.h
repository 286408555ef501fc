#pragma once
// The engine's bookkeeping behind Engine's public face: the per-frame lists,
// pending starts, routines, delayed calls, systems and end-of-frame
// destruction. Nodes, components, scenes and the scene manager report their
// changes here through EngineInternal::of; game code goes through Node and
// Component and never includes this header.
#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wh {

class Component;
class Input;
class Node;
class SceneManager;
struct CloneMap;

/// The lists a live component is on, one for each per-frame call point it overrides.
enum class FrameList { Update, FixedUpdate, LateUpdate };
inline constexpr int kFrameListCount = 3;

class EngineInternal {
 public:
  explicit EngineInternal(Engine& engine);
  EngineInternal(const EngineInternal&) = delete;
  EngineInternal& operator=(const EngineInternal&) = delete;

  static EngineInternal& of(Engine& engine) { return *engine.internal_; }

  // --- used by Node, Component, Scene and SceneManager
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
  /// True from the start of Engine::frame until its end-of-frame work.
  bool inFrame() const { return inFrame_; }

  // --- behind Engine's public calls
  void frame(float realDeltaSeconds);
  void setActiveScene(std::unique_ptr<Scene> scene);
  std::unique_ptr<Node> cloneDetached(const Node& original);
  Node* instantiate(const Node& original, Node* parent);
  EngineSystem* systemOf(std::type_index t);
  void addSystem(std::type_index t, std::unique_ptr<EngineSystem> s);
  /// Destroys every node, routine and system while the engine is still whole.
  void shutdown();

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

  void runStarts();
  void runList(FrameList which);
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
  /// Disables and destroys every component below `node` (once each), freeing nothing.
  void retireNow(Node* node);
  /// Frees every root of `scene`, after all of them retired.
  void destroySceneNow(Scene& scene);
  /// Retires every root of `scene`, adding them to `retired`.
  void retireRoots(Scene& scene, std::vector<Node*>& retired);
  /// Frees every root of `scene`; a root not in `retired` (made meanwhile) retires first. Sorts `retired`.
  void freeRoots(Scene& scene, std::vector<Node*>& retired);
  /// Unlinks `node` from its parent or scene, which deletes it.
  void freeNow(Node* node);

  Engine& engine_;
  // The engine's own parts that its inline accessors hand out.
  Time& time_;
  std::unique_ptr<Input>& input_;
  std::unique_ptr<SceneManager>& sceneManager_;
  std::unique_ptr<Scene>& persistent_;
  std::unique_ptr<Scene>& activeScene_;

  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemOrder_;
  // Systems made while systemOrder_ is being walked (a collision callback
  // inside the physics step may ask for one): they join after the walk.
  int systemWalkDepth_ = 0;
  std::vector<EngineSystem*> systemsMadeInWalk_;
  template <typename F>
  void forEachSystem(F&& f);
  void orderSystem(EngineSystem* s);
  std::vector<Component*> lists_[kFrameListCount];
  int listIteration_[kFrameListCount] = {0, 0, 0};
  std::vector<Component*> pendingStart_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  int routineTickDepth_ = 0;
  double gameTime_ = 0;
  std::uint64_t nextRoutineId_ = 0;
  std::uint64_t runningRoutine_ = 0;
  std::vector<DelayedCall> delayed_;
  std::vector<Node*> destroyNodes_;
  /// Component lists for (de)activating subtrees, one per nesting level (a
  /// call point may switch another subtree), kept so toggling a node each
  /// frame allocates nothing once they have grown.
  std::vector<std::unique_ptr<std::vector<Component*>>> subtreeLists_;
  std::size_t subtreeDepth_ = 0;
  std::vector<Component*>& borrowSubtreeList();
  std::vector<Component*> destroyComponents_;
  bool inFrame_ = false;
};

}  // namespace wh
