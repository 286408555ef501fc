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

// The full test on one collider, used by the broad-phase filters and again on reported hits. A
// null collider fails, so callers can pass on the result of colliderOf unchecked. The layer needs
// its bit in the mask: layer 3 against mask 8 gives (8 >> 3) & 1 = 1 and passes.
bool queryAccepts(const Collider* c, std::uint32_t mask, bool includeTriggers) {
  if (!c) return false;
  if (c->isTrigger && !includeTriggers) return false;
  // The & 31 keeps the shift below the mask's 32 bits, as a longer shift is undefined.
  return (mask >> (c->node()->layer() & 31)) & 1u;
}

// A coarse filter for overlap queries that leaves the layer mask to the later test per collider. A
// Body passes even without includeTriggers, because its triggers are objects of their own.
bool objectMayMatch(const btCollisionObject* co, bool includeTriggers) {
  auto* o = static_cast<const Object*>(co->getUserPointer());
  if (!o) return false;
  return includeTriggers || !isTriggerObject(o);
}

/// Whether any collider of the object can pass the query's layer mask, so the
/// broad phase drops the rest before any narrow test.
bool objectInMask(const btCollisionObject* co, std::uint32_t mask, bool includeTriggers) {
  auto* o = static_cast<const Object*>(co->getUserPointer());
  if (!o) return false;
  if (o->kind == Object::Kind::Shape) return queryAccepts(static_cast<const Shape*>(o)->collider, mask, includeTriggers);
  // The broad phase sees a body as one object, so a single acceptable solid lets the whole
  // compound through. The collider actually hit must therefore be tested again in addSingleResult:
  // its neighbours may lie on other layers.
  for (const Shape* s : static_cast<const Body*>(o)->solids)
    if (queryAccepts(s->collider, mask, includeTriggers)) return true;
  return false;
}

/// A static height field whose up axis is the world's, so a vertical line
/// meets its surface once, at a height read from the samples.
bool answersVertically(const Shape& s) {
  // Fewer than two samples along an axis leave no cell to look up. Rotation about the vertical
  // passes, since it does not change the up axis in column 1; a tilted or upside-down field is
  // left to Bullet's ray test.
  if (s.kind != kTerrain || s.body || !s.object || !s.inWorld || s.fieldX < 2 || s.fieldZ < 2) return false;
  const btVector3 up = s.object->getWorldTransform().getBasis().getColumn(1);
  return std::fabs(up.x()) < 1e-9 && std::fabs(up.z()) < 1e-9 && up.y() > 0;
}

/// Where the vertical through a point meets a height field.
struct FieldPoint {
  double y = 0;              ///< m, world height of the surface
  btVector3 normal{0, 1, 0};  ///< unit, world, facing up
};

/// The surface of the field on the vertical through `p`, as Bullet's
/// triangles place it (each cell split from its (x+1, z) corner to its
/// (x, z+1) corner); nothing off the field.
std::optional<FieldPoint> surfaceBelow(const Shape& s, const btVector3& p) {
  const btTransform& t = s.object->getWorldTransform();
  // The inverse transform takes out position and rotation but not the shape's scaling, which the
  // next lines divide out to get sample units. Bullet centres the field on its origin, hence the
  // half extent added: with 5 samples, scale 2 and local x = 1, gx = 0.5 + 2 = 2.5, halfway
  // through cell 2.
  const btVector3 local = t.invXform(p);
  const btVector3& scale = s.shape->getLocalScaling();
  const double gx = local.x() / scale.x() + 0.5 * (s.fieldX - 1);
  const double gz = local.z() / scale.z() + 0.5 * (s.fieldZ - 1);
  // The negated comparisons also refuse NaN, which would otherwise reach the integer casts below.
  if (!(gx >= 0) || !(gz >= 0) || gx > s.fieldX - 1 || gz > s.fieldZ - 1) return std::nullopt;
  // A point exactly on the far edge belongs to the last cell with fraction 1; without the clamp,
  // the corner at ix + 1 would be read past the samples.
  const int ix = std::min(static_cast<int>(gx), s.fieldX - 2);
  const int iz = std::min(static_cast<int>(gz), s.fieldZ - 2);
  const double fx = gx - ix, fz = gz - iz;
  auto h = [&](int x, int z) {
    return static_cast<double>(s.heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(s.fieldX) +
                                         static_cast<std::size_t>(x)]);
  };
  double y, slopeX, slopeZ;  // sample units per cell
  // Near triangle, worked from corner (ix, iz). With corner heights 0, 1 along x, 2 along z and 5
  // opposite, fx = fz = 0.25 gives 0 + 0.25 + 0.5 = 0.75.
  if (fx + fz <= 1) {
    slopeX = h(ix + 1, iz) - h(ix, iz);
    slopeZ = h(ix, iz + 1) - h(ix, iz);
    y = h(ix, iz) + fx * slopeX + fz * slopeZ;
  } else {
    // Far triangle, worked back from the opposite corner. With the same heights the slopes are 3
    // and 4, so fx = fz = 0.75 gives 5 - 0.75 - 1 = 3.25. On the shared diagonal both formulas
    // agree: fx = fz = 0.5 gives 1.5 either way.
    slopeX = h(ix + 1, iz + 1) - h(ix, iz + 1);
    slopeZ = h(ix + 1, iz + 1) - h(ix + 1, iz);
    y = h(ix + 1, iz + 1) - (1 - fx) * slopeX - (1 - fz) * slopeZ;
  }
  FieldPoint f;
  // Bullet puts the object's origin at the middle height, so fieldMid comes off before scaling.
  // Adding the origin's y is enough because answersVertically has established that the up axes
  // match.
  f.y = t.getOrigin().y() + (y - s.fieldMid) * scale.y();
  // The slopes are in sample units per cell; the scale ratios turn them into metres per metre. The
  // basis then only has to turn the normal about the vertical.
  const btVector3 n(-slopeX * scale.y() / scale.x(), 1.0, -slopeZ * scale.y() / scale.z());
  f.normal = (t.getBasis() * n).normalized();
  return f;
}

// Serves both ray queries. With `all` null it keeps the nearest hit and shortens the ray as it
// goes; with a list it gathers one hit per collider along the full length. `from` and `to` must be
// the ends given to rayTest, since points and distances are computed from hit fractions.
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

  const Shape* skipped = nullptr;  ///< a height field answered apart
  bool skipVerticalFields = false;  ///< every height field answered apart
  const Rigidbody* skipBody = nullptr;  ///< its compound and its triggers are passed over

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (skipVerticalFields || skipBody) {
      auto* o = static_cast<const Object*>(co->getUserPointer());
      if (skipBody && o && world.rigidbodyOf(o) == skipBody) return false;
      if (skipVerticalFields && o && o->kind == Object::Kind::Shape &&
          answersVertically(*static_cast<const Shape*>(o)))
        return false;
    }
    return objectInMask(co, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    auto* o = static_cast<const Object*>(r.m_collisionObject->getUserPointer());
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    // For a Shape with its own object the index can be a mesh triangle, not a compound child, so
    // it is dropped. For a Body it is handed to colliderOf as the child index.
    if (o->kind == Object::Kind::Shape) child = -1;
    Collider* c = world.colliderOf(o, child);
    // Returning the current fraction leaves the ray's length alone, so a refused collider cannot
    // hide one behind it.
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
      // A mesh can report several triangles for one ray, so an entry for the same collider is
      // replaced only by a closer hit. The search is linear in the number of colliders hit so far.
      for (auto& e : *all)
        if (e.collider == c) {
          if (h.distance < e.distance) e = h;
          return m_closestHitFraction;
        }
      all->push_back(h);
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;  // keep looking along the whole ray
    }
    // The !found case accepts a first hit at fraction 1, right at the end of the ray, which the
    // comparison alone would drop.
    if (!found || r.m_hitFraction < m_closestHitFraction) {
      best = h;
      found = true;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
    }
    return m_closestHitFraction;
  }
};

// Turns origin, direction and reach into end points, or returns false for input that cannot form a
// ray. The direction need not be a unit vector: (0, 0, 2) with a reach of 10 is scaled by 10 / 2
// and ends 10 m away. An infinite maxDistance is allowed and cut to kMaxRayLength; NaN, zero and
// negative ones are refused.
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

// Looks up height fields directly in their samples and uses a Bullet ray for other objects, then
// returns the nearer result. A ray that starts below a field's surface does not hit that field.
std::optional<RaycastHit> PhysicsWorld::raycastDown(const Vec3& origin, float maxDistance, std::uint32_t layerMask,
                                                    bool includeTriggers, const Rigidbody* skip) const {
  btVector3 from, to;
  if (!makeRay(origin, Vec3(0.0f, -1.0f, 0.0f), maxDistance, from, to)) return std::nullopt;
  // The nearest height-field surface below, looked up in its samples.
  const Shape* field = nullptr;
  FieldPoint ground;
  for (const Shape* s : impl_->terrains) {
    if (!answersVertically(*s) || !queryAccepts(s->collider, layerMask, includeTriggers)) continue;
    const auto f = surfaceBelow(*s, from);
    // Of the surfaces between the two ends, the highest is the nearest to a ray going down.
    // `ground` holds a usable value only once `field` is set.
    if (f && f->y <= from.y() && f->y >= to.y() && (!field || f->y > ground.y)) {
      field = s;
      ground = *f;
    }
  }
  // Everything else only down to that surface (a little past it, so a
  // collider lying on the surface still counts).
  btVector3 end = to;
  // The max keeps the ray within the requested reach when the surface lies less than 1 mm above
  // its end.
  if (field) end.setY(std::max(to.y(), ground.y - 1e-3));
  // The collector gets the shortened end, so its fractions refer to that length and not to
  // maxDistance.
  RayCollector cb(*impl_, from, end, layerMask, includeTriggers, nullptr);
  cb.skipVerticalFields = true;
  cb.skipBody = skip;
  // Rounding can leave the two ends at the same height, and a ray without length is not cast.
  if (end.y() < from.y()) impl_->world.rayTest(from, end, cb);
  const double fieldDistance = field ? from.y() - ground.y : 0;
  // The fraction is turned back into metres before comparing. From y = 10 over ground at 4 the ray
  // ends at 3.999; a box top at 6 is hit at about 0.667 of 6.001 m, so 4 m beats 6 m. On a tie the
  // collider wins over the field.
  if (cb.found && (!field || (from.y() - end.y()) * cb.m_closestHitFraction <= fieldDistance)) return cb.best;
  if (!field) return std::nullopt;
  // Fields answered here are static, so the hit's rigidbody is not filled in.
  RaycastHit h;
  h.point = toVec(btVector3(from.x(), ground.y, from.z()));
  h.normal = toVec(ground.normal);
  h.distance = static_cast<float>(fieldDistance);
  h.collider = field->collider;
  return h;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, bool includeTriggers) const {
  std::vector<RaycastHit> out;
  raycastAll(out, origin, direction, maxDistance, layerMask, includeTriggers);
  return out;
}

// Clears `out` first, so a refused ray also leaves it empty. A caller that keeps the vector
// between calls saves allocations.
int PhysicsWorld::raycastAll(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction,
                             float maxDistance, std::uint32_t layerMask, bool includeTriggers) const {
  out.clear();
  btVector3 from, to;
  if (!makeRay(origin, direction, maxDistance, from, to)) return 0;
  RayCollector cb(*impl_, from, to, layerMask, includeTriggers, &out);
  impl_->world.rayTest(from, to, cb);
  // Bullet reports objects in no order of distance, hence the sort; hits at equal distance may
  // come out in either order.
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(out.size());
}

namespace {

// Keeps the nearest hit of a swept sphere. It does not know the length of the path, so
// best.distance stays unset until sphereCast works it out from `fraction`.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  SweepCollector(const World& w, std::uint32_t mask, bool triggers) : world(w), mask(mask), triggers(triggers) {}
  const World& world;
  std::uint32_t mask;
  bool triggers;
  RaycastHit best;
  bool found = false;
  double fraction = 1;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return objectInMask(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    auto* o = static_cast<const Object*>(r.m_hitCollisionObject->getUserPointer());
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (o->kind == Object::Kind::Shape) child = -1;
    Collider* c = world.colliderOf(o, child);
    if (!queryAccepts(c, mask, triggers)) return m_closestHitFraction;
    // Later hits must be strictly closer, so the first one reported wins a tie.
    if (found && r.m_hitFraction >= fraction) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    best.point = toVec(r.m_hitPointLocal);
    best.normal = toVec(n.safeNormalize());
    best.collider = c;
    best.rigidbody = world.rigidbodyOf(o);
    fraction = r.m_hitFraction;
    found = true;
    // Lowering Bullet's own fraction lets the rest of the sweep pass over anything farther away.
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Gathers the colliders touching the query sphere, without contact details. The layer mask is
// applied here per collider, since the broad-phase test looks at triggers alone.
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
    // One collider can yield several contact points, so it is added once however many arrive.
    if (queryAccepts(c, mask, triggers) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return 0;
  }
};

}  // namespace

// The result's distance is how far the sphere's centre travels, not the distance to the contact
// point. A sphere of radius 0.5 dropped from 10 m with a reach of 10 meets flat ground at fraction
// 0.95, giving 9.5 m.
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

// Reuses the world's one query sphere and object, so despite being const it writes shared state:
// overlap queries on a world must run one after another. The colliders come out in the order
// Bullet reports them.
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
