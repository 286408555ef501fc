// Ray, sphere and overlap queries against the Bullet world.
#include "engine/core/Node.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace wh {

using namespace physics_detail;

namespace {

// Rays never reach further than this (m), so an unlimited ray stays finite.
constexpr double kMaxRayLength = 1.0e6;

bool queryAccepts(const Collider* c, std::uint32_t mask, bool includeTriggers) {
  if (!c) return false;
  if (c->isTrigger && !includeTriggers) return false;
  return (mask >> (c->node()->layer() & 31)) & 1u;
}

bool objectMayMatch(const btCollisionObject* co, bool includeTriggers) {
  auto* o = static_cast<const Object*>(co->getUserPointer());
  if (!o) return false;
  return includeTriggers || !isTriggerObject(o);
}

struct RayCollector : btCollisionWorld::RayResultCallback {
  RayCollector(const World& w, const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
               std::vector<RaycastHit>* all)
      : world(w), from(from), to(to), mask(mask), triggers(triggers), all(all) {}
  const World& world;
  btVector3 from, to;
  std::uint32_t mask;
  bool triggers;
  std::vector<RaycastHit>* all;  ///< null: nearest only
  RaycastHit best;
  bool found = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return objectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    auto* o = static_cast<const Object*>(r.m_collisionObject->getUserPointer());
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (o->kind == Object::Kind::Shape) child = -1;
    Collider* c = world.colliderOf(o, child);
    if (!queryAccepts(c, mask, triggers)) return m_closestHitFraction;
    RaycastHit h;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    h.point = toVec(from.lerp(to, r.m_hitFraction));
    h.normal = toVec(n.safeNormalize());
    h.distance = static_cast<float>((to - from).length() * r.m_hitFraction);
    h.collider = c;
    h.rigidbody = world.rigidbodyOf(o);
    if (all) {
      for (auto& e : *all)
        if (e.collider == c) {
          if (h.distance < e.distance) e = h;
          return m_closestHitFraction;
        }
      all->push_back(h);
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;  // keep looking along the whole ray
    }
    if (!found || r.m_hitFraction < m_closestHitFraction) {
      best = h;
      found = true;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
    }
    return m_closestHitFraction;
  }
};

bool makeRay(const Vec3& origin, const Vec3& direction, float maxDistance, btVector3& from, btVector3& to) {
  if (!isFinite(origin) || !isFinite(direction) || std::isnan(maxDistance) || !(maxDistance > 0)) return false;
  btVector3 d = toBt(direction);
  double len = d.length();
  if (!(len > 1e-12)) return false;
  double dist = std::min(static_cast<double>(maxDistance), kMaxRayLength);
  from = toBt(origin);
  to = from + d * (dist / len);
  return true;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, bool includeTriggers) const {
  btVector3 from, to;
  if (!makeRay(origin, direction, maxDistance, from, to)) return std::nullopt;
  RayCollector cb(*impl_, from, to, layerMask, includeTriggers, nullptr);
  impl_->world.rayTest(from, to, cb);
  if (!cb.found) return std::nullopt;
  return cb.best;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, bool includeTriggers) const {
  std::vector<RaycastHit> out;
  raycastAll(out, origin, direction, maxDistance, layerMask, includeTriggers);
  return out;
}

int PhysicsWorld::raycastAll(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction,
                             float maxDistance, std::uint32_t layerMask, bool includeTriggers) const {
  out.clear();
  btVector3 from, to;
  if (!makeRay(origin, direction, maxDistance, from, to)) return 0;
  RayCollector cb(*impl_, from, to, layerMask, includeTriggers, &out);
  impl_->world.rayTest(from, to, cb);
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(out.size());
}

namespace {

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  SweepCollector(const World& w, std::uint32_t mask, bool triggers) : world(w), mask(mask), triggers(triggers) {}
  const World& world;
  std::uint32_t mask;
  bool triggers;
  RaycastHit best;
  bool found = false;
  double fraction = 1;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return objectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    auto* o = static_cast<const Object*>(r.m_hitCollisionObject->getUserPointer());
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (o->kind == Object::Kind::Shape) child = -1;
    Collider* c = world.colliderOf(o, child);
    if (!queryAccepts(c, mask, triggers)) return m_closestHitFraction;
    if (found && r.m_hitFraction >= fraction) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    best.point = toVec(r.m_hitPointLocal);
    best.normal = toVec(n.safeNormalize());
    best.collider = c;
    best.rigidbody = world.rigidbodyOf(o);
    fraction = r.m_hitFraction;
    found = true;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const World& w, std::uint32_t mask, bool triggers, std::vector<Collider*>& out)
      : world(w), mask(mask), triggers(triggers), out(out) {}
  const World& world;
  std::uint32_t mask;
  bool triggers;
  std::vector<Collider*>& out;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return objectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers);
  }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // One side is the query sphere (no user pointer).
    bool firstIsQuery = w0->getCollisionObject()->getUserPointer() == nullptr;
    const btCollisionObjectWrapper* w = firstIsQuery ? w1 : w0;
    int index = firstIsQuery ? i1 : i0;
    auto* o = static_cast<const Object*>(w->getCollisionObject()->getUserPointer());
    if (!o) return 0;
    Collider* c = world.colliderOf(o, o->kind == Object::Kind::Body ? index : -1);
    if (queryAccepts(c, mask, triggers) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return 0;
  }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   bool includeTriggers) const {
  btVector3 from, to;
  if (!makeRay(origin, direction, maxDistance, from, to) || !(radius > 0) || !std::isfinite(radius))
    return std::nullopt;
  btSphereShape sphere(radius);
  SweepCollector cb(*impl_, layerMask, includeTriggers);
  btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
  impl_->world.convexSweepTest(&sphere, a, b, cb);
  if (!cb.found) return std::nullopt;
  cb.best.distance = static_cast<float>((to - from).length() * cb.fraction);
  return cb.best;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                                   bool includeTriggers) const {
  std::vector<Collider*> out;
  overlapSphere(out, center, radius, layerMask, includeTriggers);
  return out;
}

int PhysicsWorld::overlapSphere(std::vector<Collider*>& out, const Vec3& center, float radius,
                                std::uint32_t layerMask, bool includeTriggers) const {
  out.clear();
  if (!isFinite(center) || !(radius > 0) || !std::isfinite(radius)) return 0;
  impl_->querySphere->setUnscaledRadius(radius);
  impl_->queryObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  OverlapCollector cb(*impl_, layerMask, includeTriggers, out);
  impl_->world.contactTest(impl_->queryObject.get(), cb);
  return static_cast<int>(out.size());
}

}  // namespace wh
