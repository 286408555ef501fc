#pragma once
// A loaded scene: its root nodes. Scenes are built from scene files (see
// SceneFile.h) or in code; a scene is "live" once the engine runs it, and
// only live scenes call their components.
#include "engine/core/Node.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

class Engine;

class Scene {
 public:
  Scene(Engine* engine, std::string name, int buildIndex = -1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine* engine() const { return engine_; }
  bool isLive() const { return live_; }

  Node* createRoot(std::string name);
  /// Takes a detached node tree as a new root (activating it if the scene is live).
  Node* adopt(std::unique_ptr<Node> node);
  std::unique_ptr<Node> release(Node* root);
  const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
  /// Root by name, or a path "Root/Child/…" (a leading '/' is allowed).
  Node* find(std::string_view path) const;

 private:
  friend class Engine;
  friend class EngineInternal;
  friend class Node;
  Engine* engine_;
  std::string name_;
  int buildIndex_;
  bool live_ = false;
  std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace wh
