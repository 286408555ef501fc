#include "engine/core/Node.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>

namespace wh {

namespace {
// Scene files are read into nodes on the loader's worker thread.
std::atomic<std::uint64_t> g_lookupGeneration{0};
std::atomic<std::uint64_t> g_hierarchyGeneration{0};
}  // namespace

std::uint64_t hierarchyGeneration() { return g_hierarchyGeneration.load(std::memory_order_relaxed); }
void hierarchyChanged() { g_hierarchyGeneration.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t Node::lookupGeneration() { return g_lookupGeneration.load(std::memory_order_relaxed); }
void Node::lookupsChanged() {
  g_lookupGeneration.fetch_add(1, std::memory_order_relaxed);
  hierarchyChanged();
}

Node::Node(std::string name) : name_(std::move(name)) { lookupsChanged(); }

Node::~Node() {
  lookupsChanged();
  // Children first, then components, mirroring creation.
  children_.clear();
  components_.clear();
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

Scene* Node::scene() const { return scene_; }

Engine* Node::engine() const { return scene_ ? scene_->engine() : Engine::current(); }

int Node::siblingIndex() const {
  if (!parent_) return 0;
  for (int i = 0; i < parent_->childCount(); ++i)
    if (parent_->child(i) == this) return i;
  return 0;
}

Node* Node::createChild(std::string name) {
  auto n = std::make_unique<Node>(std::move(name));
  Node* raw = n.get();
  raw->parent_ = this;
  raw->scene_ = scene_;
  raw->activeInHierarchy_ = activeInHierarchy_;
  children_.push_back(std::move(n));
  return raw;
}

void Node::setSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->setSceneRecursive(s);
}

void Node::setParent(Node* newParent, bool keepWorldPose) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->isChildOf(this)) return;  // would make a cycle
  lookupsChanged();
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();

  std::unique_ptr<Node> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    self = std::move(*it);
    sib.erase(it);
  } else if (scene_) {
    self = scene_->release(this);
  }
  if (!self) return;  // a detached root owned by someone else cannot be moved
  bool wasActive = activeInHierarchy_;
  parent_ = newParent;
  if (newParent) {
    setSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(self));
  } else if (scene_) {
    Scene* s = scene_;
    s->roots_.push_back(std::move(self));
  }
  if (keepWorldPose) {
    Quat pr = newParent ? newParent->rotation() : kQuatIdentity;
    Vec3 ps = newParent ? newParent->lossyScale() : kVecOne;
    localRotation_ = glm::normalize(glm::inverse(pr) * wr);
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    localPosition_ = newParent ? newParent->inverseTransformPoint(wp) : wp;
  }
  markDirty();
  bool parentActive = newParent ? newParent->activeInHierarchy_ : true;
  bool nowActive = parentActive && activeSelf_;
  if (nowActive != wasActive) {
    Engine* e = engine();
    if (e && scene_ && scene_->isLive()) {
      if (nowActive) {
        updateActiveInHierarchy(parentActive);
        EngineInternal::of(*e).activateSubtree(*this);
      } else {
        EngineInternal::of(*e).deactivateSubtree(*this);
        updateActiveInHierarchy(parentActive);
      }
    } else {
      updateActiveInHierarchy(parentActive);
    }
  }
}

Node* Node::find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = cur->parent_;
      continue;
    }
    const Node* next = nullptr;
    for (auto& c : cur->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c.get();
        break;
      }
    cur = next;
  }
  return const_cast<Node*>(cur);
}

Node* Node::findInDescendants(std::string_view name) {
  if (name_ == name) return this;
  for (auto& c : children_)
    if (Node* n = c->findInDescendants(name)) return n;
  return nullptr;
}

bool Node::isChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

std::string Node::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void Node::updateActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto& c : children_) c->updateActiveInHierarchy(activeInHierarchy_);
}

void Node::setActive(bool active) {
  if (activeSelf_ == active) return;
  hierarchyChanged();
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  activeSelf_ = active;
  if (!parentActive) return;  // nothing changes below an inactive parent
  Engine* e = engine();
  bool live = e && scene_ && scene_->isLive();
  if (active) {
    updateActiveInHierarchy(parentActive);
    if (live) EngineInternal::of(*e).activateSubtree(*this);
  } else {
    // Components see onDisable while the node still reads as active in the hierarchy
    // of its parent; afterwards the whole subtree reads inactive.
    activeInHierarchy_ = true;
    if (live) EngineInternal::of(*e).deactivateSubtree(*this);
    updateActiveInHierarchy(parentActive);
  }
}

void Node::markDirty() {
  // Every descendant is marked, even if already dirty, so that its transformVersion moves too.
  ++transformVersion_;
  worldDirty_ = true;
  for (auto& c : children_) c->markDirty();
}

void Node::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  markDirty();
}
void Node::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  markDirty();
}
void Node::setLocalScale(const Vec3& s) {
  localScale_ = s;
  markDirty();
}

const Mat4& Node::localToWorld() const {
  if (worldDirty_) {
    Mat4 local = trs(localPosition_, localRotation_, localScale_);
    if (parent_) {
      world_ = parent_->localToWorld() * local;
      worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
  }
  return world_;
}

Mat4 Node::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Node::position() const { return Vec3(localToWorld()[3]); }

Quat Node::rotation() const {
  localToWorld();
  return worldRotation_;
}

Vec3 Node::lossyScale() const {
  Vec3 s = localScale_;
  for (const Node* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

Vec3 Node::inverseTransformPoint(const Vec3& p) const {
  // Rotation and scale are inverted separately: cheaper and exact for the usual
  // non-skewed hierarchies.
  if (!parent_) {
    Vec3 d = glm::inverse(localRotation_) * (p - localPosition_);
    return Vec3(localScale_.x != 0 ? d.x / localScale_.x : 0, localScale_.y != 0 ? d.y / localScale_.y : 0,
                localScale_.z != 0 ? d.z / localScale_.z : 0);
  }
  return wh::transformPoint(worldToLocal(), p);
}

Vec3 Node::inverseTransformVector(const Vec3& v) const { return wh::transformVector(worldToLocal(), v); }

void Node::setPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  markDirty();
}

void Node::setRotation(const Quat& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  markDirty();
}

void Node::setPositionAndRotation(const Vec3& p, const Quat& q) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  markDirty();
}

Component* Node::attach(std::unique_ptr<Component> c, unsigned callMask) {
  Component* raw = c.get();
  raw->node_ = this;
  raw->callMask_ = callMask;
  components_.push_back(std::move(c));
  hierarchyChanged();
  Engine* e = engine();
  if (e && scene_ && scene_->isLive()) EngineInternal::of(*e).componentAttached(*raw);
  return raw;
}

void Node::collectComponents(std::vector<Component*>& out, bool includeInactive) const {
  forEachInSubtree(
      [&](const Node& n) {
        for (auto& c : n.components_) out.push_back(c.get());
      },
      includeInactive);
}

void Node::destroy(Node* node) {
  if (!node || node->destroyed_) return;
  lookupsChanged();
  Engine* e = node->engine();
  if (e && node->scene_) {
    EngineInternal::of(*e).destroyLater(node);
  } else {
    node->destroyed_ = true;
    if (node->parent_) {
      auto& sib = node->parent_->children_;
      std::erase_if(sib, [node](auto& p) { return p.get() == node; });
    }
  }
}

void Node::dontDestroyOnLoad() {
  Node* r = root();
  Engine* e = engine();
  if (!e || !r->scene_ || r->scene_ == &e->persistentScene()) return;
  auto owned = r->scene_->release(r);
  if (!owned) return;
  r->setSceneRecursive(&e->persistentScene());
  e->persistentScene().roots_.push_back(std::move(owned));
  lookupsChanged();
}

}  // namespace wh
