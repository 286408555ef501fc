#pragma once
// The publisher's component singleton: one S for the whole run, found in the
// loaded scenes or made on first use from the built-in template
// "Singleton/" + S's type name (content/resources/Singleton/NAME.json, its
// first root node), else on a new node named after the type. Its root node
// survives scene changes while `dontDestroyOnLoad` is set.
//
// S derives from Singleton<S> and is a registered component. Later copies of S
// (a scene that carries one) destroy their node when they wake.
#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/SceneFile.h"

#include <filesystem>
#include <mutex>
#include <string>

namespace wh::Pelmora {

template <typename S>
class Singleton : public Component {
 public:
  bool dontDestroyOnLoad = true;

  static S* instance() { return GetInstance(); }
  static S* GetInstance();
  /// The registered instance, without creating one.
  static S* existing() { return _instance; }

  void awake() override { Awake(); }
  void onDestroy() override { OnDestroy(); }

 protected:
  /// The creation step; subclasses that override it call it first.
  virtual void Awake();
  /// The destruction step.
  virtual void OnDestroy() {
    // A stale pointer would outlive the engine that owned the node.
    if (_instance == this) _instance = nullptr;
  }

  static inline S* _instance = nullptr;
  static inline std::mutex instanceLock;

 private:
  static S* fromTemplate(Engine& engine);
};

template <typename S>
void Singleton<S>::Awake() {
  if (_instance && _instance != this) {
    Node::destroy(node());
    return;
  }
  if (!_instance) _instance = static_cast<S*>(this);
  if (dontDestroyOnLoad) node()->root()->dontDestroyOnLoad();
}

template <typename S>
S* Singleton<S>::GetInstance() {
  if (_instance) return _instance;
  Engine* engine = Engine::current();
  if (!engine) return nullptr;
  std::lock_guard<std::mutex> lock(instanceLock);
  // Live ones only: a component that never woke is never told it is destroyed, so it cannot be the instance.
  auto found = engine->findObjectsOfType<S>();
  if (!found.empty()) {
    _instance = found.front();
    for (std::size_t i = 1; i < found.size(); ++i) Node::destroy(found[i]->node());
    return _instance;
  }
  if (S* made = fromTemplate(*engine)) return made;
  Node* n = engine->createNode(Component::typeOf<S>() ? Component::typeOf<S>()->name : "Singleton");
  n->addComponent<S>();  // wakes at once and registers itself
  return _instance;
}

template <typename S>
S* Singleton<S>::fromTemplate(Engine& engine) {
  const ComponentType* type = Component::typeOf<S>();
  if (!type) return nullptr;
  const std::string file = ContentPaths::resolve("resources/Singleton/" + type->name + ".json");
  if (!std::filesystem::exists(file)) return nullptr;
  SceneFileResult r = SceneFile::load(file, &engine);
  if (!r.ok() || r.roots.empty()) {
    Log::error("Singleton/" + type->name + ": " + (r.ok() ? file + ": no node" : r.error));
    return nullptr;
  }
  S* made = r.roots.front()->template getComponentInChildren<S>(true);
  if (!made) {
    Log::error(file + ": the template carries no " + type->name);
    return nullptr;
  }
  engine.activeScene().adopt(std::move(r.roots.front()));  // wakes it: the creation step registers it
  return _instance;
}

}  // namespace wh::Pelmora
