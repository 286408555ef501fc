#pragma once
// A component singleton registered by the first T that wakes. With `global`
// set (the default) later copies destroy their node and the first one's node
// survives scene changes. `Instance` is the registered T, else the first T in
// the loaded scenes (possibly none).
//
// `applicationIsQuitting` is raised only on a real quit: a quit was asked for,
// or the engine tears down the node that survives scene changes. A copy that
// destroys itself, or a scene change, leaves the singleton reachable.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace wh {

template <typename T>
class MonoSingleton : public Component {
 public:
  bool global = true;

  static T* Instance() {
    std::lock_guard<std::mutex> lock(_lock);
    if (_instance) return _instance;
    Engine* engine = Engine::current();
    return engine ? engine->findObjectOfType<T>(true) : nullptr;
  }

  static inline bool applicationIsQuitting = false;

  void awake() override { Awake(); }
  void onDestroy() override { OnDestroy(); }

 protected:
  /// The destruction step.
  virtual void OnDestroy() {
    if (_instance == this) _instance = nullptr;
    Engine* e = engine();
    // Only the engine's own teardown removes a surviving node without marking it destroyed.
    const bool tornDown = e && !node()->isDestroyed() && node()->scene() == &e->persistentScene();
    if ((e && e->quitRequested()) || tornDown) applicationIsQuitting = true;
  }
  /// The creation step.
  virtual void Awake() {
    const ComponentType* type = Component::typeOf<T>();
    Log::warning((type ? type->name : std::string("MonoSingleton")) + "[" + std::to_string(instanceId()) + "] Awake");
    if (global) {
      if (_instance && _instance != this) {
        Node::destroy(node());
        return;
      }
      node()->dontDestroyOnLoad();
      _instance = static_cast<T*>(this);
    }
    OnStart();
  }
  virtual void OnStart() {}

  static inline T* _instance = nullptr;
  static inline std::mutex _lock;

 private:
  std::uintptr_t instanceId() const { return reinterpret_cast<std::uintptr_t>(this) & 0xffffff; }
};

}  // namespace wh
