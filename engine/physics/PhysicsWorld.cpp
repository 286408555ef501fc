#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace wh {

namespace physics_detail {

namespace {

const Body* bodyOfObject(const Object* o) {
  if (o->kind == Object::Kind::Body) return static_cast<const Body*>(o);
  return static_cast<const Shape*>(o)->body;
}

const Collider* colliderForContact(const btCollisionObjectWrapper* w, int index) {
  auto* o = static_cast<const Object*>(w->getCollisionObject()->getUserPointer());
  if (!o) return nullptr;
  if (o->kind == Object::Kind::Shape) return static_cast<const Shape*>(o)->collider;
  auto* b = static_cast<const Body*>(o);
  if (index >= 0 && index < static_cast<int>(b->solids.size())) return b->solids[index]->collider;
  return nullptr;
}

// Friction is the mean of both materials, bounciness the larger one.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                      const btCollisionObjectWrapper* w1, int, int i1) {
  const Collider* c0 = colliderForContact(w0, i0);
  const Collider* c1 = colliderForContact(w1, i1);
  PhysicsMaterial m0 = c0 ? c0->material : PhysicsMaterial{};
  PhysicsMaterial m1 = c1 ? c1->material : PhysicsMaterial{};
  cp.m_combinedFriction = std::max(0.0f, 0.5f * (m0.friction + m1.friction));
  cp.m_combinedRestitution = clamp01(std::max(m0.bounciness, m1.bounciness));
  return true;
}

}  // namespace

btTransform nodePose(const Node& n) {
  Vec3 p = n.position();
  Quat q = n.rotation();
  return btTransform(toBt(q), toBt(p));
}

btTransform Body::nodeFromBody() const { return rigid->getWorldTransform() * comLocal.inverse(); }


// --- world ----------------------------------------------------------------------

World::World(PhysicsWorld& o) : owner(o) {
  for (auto& m : layerMatrix) m = 0xffffffffu;
  world.setGravity(btVector3(0, -9.81, 0));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Static objects sleep and are refreshed by hand when their node moves.
  world.setForceUpdateAllAabbs(false);
  world.getSolverInfo().m_splitImpulse = true;
  gContactAddedCallback = &combineMaterials;
  querySphere = std::make_unique<btSphereShape>(1.0);
  queryObject = std::make_unique<btCollisionObject>();
  queryObject->setCollisionShape(querySphere.get());
}

World::~World() {
  for (auto& j : joints) {
    detachJoint(*j);
    j->fj->joint_ = nullptr;
  }
  for (auto& s : shapes) {
    if (s->object && s->inWorld) world.removeCollisionObject(s->object.get());
    s->inWorld = false;
    s->collider->shape_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->rigid.get());
    b->inWorld = false;
    b->rb->body_ = nullptr;
  }
  for (auto& w : wheels) w.wheel->registered_ = false;
}

int World::bodyFilterLayer(const Object* o) const {
  if (o->kind == Object::Kind::Body) return static_cast<const Body*>(o)->rb->node()->layer();
  return static_cast<const Shape*>(o)->collider->node()->layer();
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* c0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* c1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* a = static_cast<const Object*>(c0->getUserPointer());
  auto* b = static_cast<const Object*>(c1->getUserPointer());
  if (!a || !b) return false;
  const Body* ba = bodyOfObject(a);
  const Body* bb = bodyOfObject(b);
  if (ba && ba == bb) return false;
  if (isTriggerObject(a) || isTriggerObject(b)) {
    if (!ba && !bb) return false;  // two static volumes never report
  } else {
    bool dynA = ba && !ba->kinematic;
    bool dynB = bb && !bb->kinematic;
    if (!dynA && !dynB) return false;
  }
  int la = world_.bodyFilterLayer(a), lb = world_.bodyFilterLayer(b);
  return (world_.layerMatrix[la] >> lb) & 1u;
}

Collider* World::colliderOf(const Object* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->kind == Object::Kind::Shape) return static_cast<const Shape*>(o)->collider;
  auto* b = static_cast<const Body*>(o);
  if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[childIndex]->collider;
  return b->solids.empty() ? nullptr : b->solids.front()->collider;
}

Rigidbody* World::rigidbodyOf(const Object* o) const {
  const Body* b = o ? bodyOfObject(o) : nullptr;
  return b ? b->rb : nullptr;
}

World* worldFor(const Component& c, bool create) {
  Engine* e = c.engine();
  if (!e) return nullptr;
  if (create) return &e->system<PhysicsWorld>().impl();
  PhysicsWorld* w = e->findSystem<PhysicsWorld>();
  return w ? &w->impl() : nullptr;
}

}  // namespace physics_detail

using namespace physics_detail;

Node* RaycastHit::node() const { return collider ? collider->node() : nullptr; }

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<World>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return toVec(impl_->world.getGravity()); }
void PhysicsWorld::setGravity(const Vec3& g) {
  if (!isFinite(g)) {
    Log::warning("PhysicsWorld: ignored a gravity that is not finite");
    return;
  }
  impl_->world.setGravity(toBt(g));
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  a &= 31;
  b &= 31;
  auto set = [&](int x, int y) {
    if (ignore)
      impl_->layerMatrix[x] &= ~(1u << y);
    else
      impl_->layerMatrix[x] |= 1u << y;
  };
  set(a, b);
  set(b, a);
  impl_->refilterPairs();
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
  return !((impl_->layerMatrix[a & 31] >> (b & 31)) & 1u);
}

void PhysicsWorld::physicsStep(float dt) { impl_->step(dt); }

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->shapes.size()); }

}  // namespace wh
