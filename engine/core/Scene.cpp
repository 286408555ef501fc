#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"

#include <algorithm>

namespace wh {

Scene::Scene(Engine* engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { roots_.clear(); }

Node* Scene::createRoot(std::string name) { return adopt(std::make_unique<Node>(std::move(name))); }

Node* Scene::adopt(std::unique_ptr<Node> node) {
  Node* raw = node.get();
  raw->parent_ = nullptr;
  raw->setSceneRecursive(this);
  raw->updateActiveInHierarchy(true);
  roots_.push_back(std::move(node));
  Node::lookupsChanged();
  if (live_ && engine_ && raw->activeInHierarchy()) EngineInternal::of(*engine_).activateSubtree(*raw);
  return raw;
}

std::unique_ptr<Node> Scene::release(Node* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [root](auto& p) { return p.get() == root; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  Node::lookupsChanged();
  return owned;
}

Node* Scene::find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->isDestroyed() || r->name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Node* n = r->find(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

}  // namespace wh
