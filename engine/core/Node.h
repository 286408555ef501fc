#pragma once
// A scene node: name, tag, layer, active flag, transform, children and components.
// Nodes are owned by their parent (or by their scene when they are roots) and
// are destroyed at the end of the frame in which Node::destroy is called.
//
// Transform: local position, rotation and scale relative to the parent; world
// values are cached and recomputed when the node or an ancestor changes.
// `transformVersion()` grows with every change of the world pose, so systems
// that mirror nodes (the physics layer) can tell a teleport from their own write.
#include "engine/core/Math.h"

#include <cstdint>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace wh {

class Component;
class Scene;
class Engine;

class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();

  /// Counts every change that can change which node a look-up by name finds
  /// (a node made, renamed, moved, destroyed or freed, a root added, a scene
  /// made active), across every engine and thread. A caller may keep an
  /// answer while the count stays the same.
  static std::uint64_t lookupGeneration();
  static void lookupsChanged();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- identity
  const std::string& name() const { return name_; }
  void setName(std::string n) {
    name_ = std::move(n);
    lookupsChanged();
  }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer & 31; }

  // --- hierarchy
  Node* parent() const { return parent_; }
  Node* root();
  Scene* scene() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Node* child(int i) const { return children_[static_cast<std::size_t>(i)].get(); }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  int siblingIndex() const;
  /// Creates a child at the end of the child list (local identity transform).
  Node* createChild(std::string name);
  /// Moves this node under `newParent` (nullptr: a root of the same scene).
  /// keepWorldPose keeps the world position, rotation and (as far as it can) scale.
  void setParent(Node* newParent, bool keepWorldPose = true);
  /// Direct child by name, or a path of names separated by '/' ("Wing/Flap").
  Node* find(std::string_view path) const;
  /// First node with that name in this subtree (this node included), depth first.
  Node* findInDescendants(std::string_view name);
  bool isChildOf(const Node* ancestor) const;
  /// "Root/Child/Grandchild"
  std::string path() const;

  // --- activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // --- local transform
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return wh::eulerAngles(localRotation_); }
  void setLocalEulerAngles(const Vec3& deg) { setLocalRotation(euler(deg)); }

  // --- world transform
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  void setPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return wh::eulerAngles(rotation()); }
  void setEulerAngles(const Vec3& deg) { setRotation(euler(deg)); }
  Vec3 forward() const { return rotation() * kVecForward; }
  Vec3 right() const { return rotation() * kVecRight; }
  Vec3 up() const { return rotation() * kVecUp; }
  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 transformPoint(const Vec3& p) const { return wh::transformPoint(localToWorld(), p); }
  Vec3 inverseTransformPoint(const Vec3& p) const;
  /// Direction: rotation only.
  Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  /// Vector: rotation and scale, no translation.
  Vec3 transformVector(const Vec3& v) const { return wh::transformVector(localToWorld(), v); }
  Vec3 inverseTransformVector(const Vec3& v) const;
  void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
  void rotate(const Vec3& localEulerDeg) { setLocalRotation(localRotation_ * euler(localEulerDeg)); }
  std::uint64_t transformVersion() const { return transformVersion_; }

  // --- components
  template <typename T, typename... A>
  T* addComponent(A&&... args);
  template <typename T>
  T* getComponent() const;
  template <typename T>
  std::vector<T*> getComponents() const;
  /// Calls f(T&) for each component of type T in the order getComponents lists them (no list is made).
  template <typename T, typename F>
  void forEachComponent(F&& f) const;
  /// This node first, then its descendants, depth first; inactive nodes only if asked.
  template <typename T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  /// This node first, then its ancestors.
  template <typename T>
  T* getComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Adds an already constructed component (used by the type registry).
  Component* attach(std::unique_ptr<Component> c, unsigned callMask);

  /// Destroys the node and its subtree at the end of the frame.
  static void destroy(Node* node);
  bool isDestroyed() const { return destroyed_; }
  /// Keeps this root node (and its subtree) alive across scene changes.
  void dontDestroyOnLoad();

  Engine* engine() const;

 private:
  friend class Scene;
  friend class Engine;
  friend class EngineInternal;
  friend class Component;
  void markDirty();
  void updateActiveInHierarchy(bool parentActive);
  void setSceneRecursive(Scene* s);
  void collectComponents(std::vector<Component*>& out, bool includeInactive) const;
  template <typename F>
  void forEachInSubtree(F&& f, bool includeInactive) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool worldDirty_ = true;
  std::uint64_t transformVersion_ = 0;
};

}  // namespace wh

#include "engine/core/Component.h"

namespace wh {

template <typename T, typename... A>
T* Node::addComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  T* raw = c.get();
  raw->type_ = Component::typeOf<T>();
  attach(std::move(c), Component::callMaskOf<T>());
  return raw;
}

template <typename T>
T* Node::getComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> Node::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
  return out;
}

template <typename T, typename F>
void Node::forEachComponent(F&& f) const {
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (auto* t = dynamic_cast<T*>(components_[i].get()); t && !t->isDestroyed()) f(*t);
}

template <typename F>
void Node::forEachInSubtree(F&& f, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  f(*this);
  for (auto& ch : children_) ch->forEachInSubtree(f, includeInactive);
}

template <typename T>
T* Node::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (auto& ch : children_)
    if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> Node::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  forEachInSubtree(
      [&](const Node& n) {
        for (auto& c : n.components_)
          if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
      },
      includeInactive);
  return out;
}

template <typename T>
T* Node::getComponentInParent() const {
  for (const Node* n = this; n; n = n->parent_)
    if (T* t = n->getComponent<T>()) return t;
  return nullptr;
}

}  // namespace wh
