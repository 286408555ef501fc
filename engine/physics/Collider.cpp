#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsInternal.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <cmath>

namespace wh {

namespace physics_detail {

namespace {

// Shapes thinner than this (m) are widened: Bullet needs some extent.
constexpr float kMinExtent = 1e-4f;

Vec3 absScale(const Node& n) { return glm::abs(n.lossyScale()); }

}  // namespace

int shapeKindOf(const Collider& c) {
  if (dynamic_cast<const BoxCollider*>(&c)) return kBox;
  if (dynamic_cast<const SphereCollider*>(&c)) return kSphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return kCapsule;
  if (dynamic_cast<const MeshCollider*>(&c)) return kMesh;
  if (dynamic_cast<const TerrainCollider*>(&c)) return kTerrain;
  return 0;
}

ShapeParams paramsOf(const Collider& c, int kind) { return paramsOf(c, kind, absScale(*c.node())); }

ShapeParams paramsOf(const Collider& c, int kind, const Vec3& scale) {
  ShapeParams p;
  p.type = kind;
  p.center = c.center;
  p.scale = scale;
  p.trigger = c.isTrigger;
  if (kind == kBox) {
    p.dims = static_cast<const BoxCollider&>(c).size;
  } else if (kind == kSphere) {
    p.dims = Vec3(static_cast<const SphereCollider&>(c).radius, 0, 0);
  } else if (kind == kCapsule) {
    auto& k = static_cast<const CapsuleCollider&>(c);
    p.dims = Vec3(k.radius, k.height, static_cast<float>(k.direction));
  } else if (kind == kMesh) {
    auto* m = static_cast<const MeshCollider*>(&c);
    p.dataRevision = (m->revision() << 40) ^ (m->vertices.size() << 20) ^ m->triangles.size();
  } else if (kind == kTerrain) {
    auto* t = static_cast<const TerrainCollider*>(&c);
    p.dims = Vec3(t->cellSize.x, t->cellSize.y, 0);
    p.dataRevision = (t->revision() << 40) ^ (static_cast<std::uint64_t>(t->countX) << 20) ^
                     static_cast<std::uint64_t>(t->countZ) ^ (t->heights.size() << 8);
  }
  return p;
}

bool World::buildShape(Shape& s) {
  Collider& c = *s.collider;
  s.params = paramsOf(c, s.kind);
  s.shape.reset();
  s.meshArray.reset();
  s.shapeOffset.setIdentity();
  const Vec3 sc = s.params.scale;
  auto fail = [&](const std::string& why) {
    Log::warning(fmt::format("{} on \"{}\": {}", c.type() ? c.type()->name : std::string("Collider"),
                             c.node()->path(), why));
    return false;
  };
  bool dynamicOwner = s.body && !s.body->kinematic;
  switch (s.params.type) {
    case kBox: {
      Vec3 half = glm::max(glm::abs(s.params.dims) * sc * 0.5f, Vec3(kMinExtent));
      s.shape = std::make_unique<btBoxShape>(toBt(half));
      s.volume = 8.0 * half.x * half.y * half.z;
      break;
    }
    case kSphere: {
      float r = std::max(std::fabs(s.params.dims.x) * std::max({sc.x, sc.y, sc.z}), kMinExtent);
      s.shape = std::make_unique<btSphereShape>(r);
      s.volume = 4.0 / 3.0 * SIMD_PI * r * r * r;
      break;
    }
    case kCapsule: {
      int axis = std::clamp(static_cast<int>(s.params.dims.z), 0, 2);
      float along = sc[axis];
      float across = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
      float r = std::max(std::fabs(s.params.dims.x) * across, kMinExtent);
      float h = std::max(std::fabs(s.params.dims.y) * along, 2 * r);
      float cyl = h - 2 * r;
      if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      if (axis == 1) s.shape = std::make_unique<btCapsuleShape>(r, cyl);
      if (axis == 2) s.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      s.volume = SIMD_PI * r * r * cyl + 4.0 / 3.0 * SIMD_PI * r * r * r;
      break;
    }
    case kMesh: {
      auto& m = static_cast<MeshCollider&>(c);
      if (m.vertices.empty() && m.triangles.empty()) return false;  // not filled in yet
      if (m.vertices.empty() || m.triangles.size() < 3) return fail("the mesh has no triangles");
      if (m.triangles.size() % 3 != 0) return fail("the triangle list length is not a multiple of 3");
      for (auto i : m.triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= m.vertices.size())
          return fail(fmt::format("triangle index {} is outside the {} vertices", i, m.vertices.size()));
      s.meshVertices.clear();
      Vec3 lo(kInfinity), hi(-kInfinity);
      for (const Vec3& v : m.vertices) {
        Vec3 w = (v - c.center) * sc;
        if (!isFinite(w)) return fail("a vertex is not finite");
        s.meshVertices.insert(s.meshVertices.end(), {w.x, w.y, w.z});
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
      Vec3 ext = glm::max(hi - lo, Vec3(kMinExtent));
      s.volume = static_cast<double>(ext.x) * ext.y * ext.z;
      if (dynamicOwner) {
        // A moving triangle soup has no inside; its hull stands in for it.
        auto hull = std::make_unique<btConvexHullShape>(s.meshVertices.data(),
                                                        static_cast<int>(m.vertices.size()), 3 * sizeof(btScalar));
        hull->optimizeConvexHull();
        s.shape = std::move(hull);
        break;
      }
      s.meshIndices.assign(m.triangles.begin(), m.triangles.end());
      btIndexedMesh im;
      im.m_numTriangles = static_cast<int>(s.meshIndices.size() / 3);
      im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.meshIndices.data());
      im.m_triangleIndexStride = 3 * sizeof(int);
      im.m_numVertices = static_cast<int>(m.vertices.size());
      im.m_vertexBase = reinterpret_cast<const unsigned char*>(s.meshVertices.data());
      im.m_vertexStride = 3 * sizeof(btScalar);
      im.m_vertexType = PHY_DOUBLE;
      s.meshArray = std::make_unique<btTriangleIndexVertexArray>();
      s.meshArray->addIndexedMesh(im, PHY_INTEGER);
      s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
      break;
    }
    case kTerrain: {
      auto& t = static_cast<TerrainCollider&>(c);
      if (s.body) return fail("a terrain cannot move with a rigid body; it is left out");
      if (t.countX == 0 && t.countZ == 0 && t.heights.empty()) return false;  // not filled in yet
      if (t.countX < 2 || t.countZ < 2) return fail("a height field needs at least 2 x 2 samples");
      if (t.heights.size() != static_cast<std::size_t>(t.countX) * static_cast<std::size_t>(t.countZ))
        return fail(fmt::format("{} heights for {} x {} samples", t.heights.size(), t.countX, t.countZ));
      if (!(t.cellSize.x > 0) || !(t.cellSize.y > 0)) return fail("the cell size must be positive");
      s.heights = t.heights;
      float lo = kInfinity, hi = -kInfinity;
      for (float h : s.heights) {
        if (!std::isfinite(h)) return fail("a height is not finite");
        lo = std::min(lo, h);
        hi = std::max(hi, h);
      }
      if (hi - lo < kMinExtent) hi = lo + kMinExtent;
      auto hf = std::make_unique<btHeightfieldTerrainShape>(t.countX, t.countZ, s.heights.data(), lo, hi, 1, false);
      hf->setLocalScaling(btVector3(t.cellSize.x * sc.x, sc.y, t.cellSize.y * sc.z));
      // Bullet centres the field on its bounding box; the collider's origin is its first sample.
      s.shapeOffset.setOrigin(btVector3(0.5 * (t.countX - 1) * t.cellSize.x * sc.x, 0.5 * (lo + hi) * sc.y,
                                        0.5 * (t.countZ - 1) * t.cellSize.y * sc.z));
      s.shape = std::move(hf);
      s.volume = 0;
      s.fieldX = t.countX;
      s.fieldZ = t.countZ;
      s.fieldMid = 0.5 * (static_cast<double>(lo) + static_cast<double>(hi));
      break;
    }
    default:
      return fail("unknown collider kind");
  }
  s.shape->setUserPointer(&s);
  return true;
}

}  // namespace physics_detail

using namespace physics_detail;

Rigidbody* Collider::attachedRigidbody() const {
  if (shape_) return shape_->body ? shape_->body->rb : nullptr;
  return node() ? node()->getComponentInParent<Rigidbody>() : nullptr;
}

void Collider::onEnable() {
  if (shape_) return;
  if (World* w = worldFor(*this, true)) w->addShape(*this);
}

void Collider::onDisable() {
  if (!shape_) return;
  if (World* w = worldFor(*this, false)) w->removeShape(shape_);
  shape_ = nullptr;
}

void Collider::onDestroy() { onDisable(); }

Collider::~Collider() {
  if (shape_)
    if (World* w = worldFor(*this, false)) w->removeShape(shape_);
}

void MeshCollider::setMesh(std::vector<Vec3> v, std::vector<std::int32_t> t) {
  vertices = std::move(v);
  triangles = std::move(t);
  ++revision_;
  settingsChanged();
}

void TerrainCollider::setHeights(int samplesX, int samplesZ, Vec2 cell, std::vector<float> h) {
  countX = samplesX;
  countZ = samplesZ;
  cellSize = cell;
  heights = std::move(h);
  ++revision_;
  settingsChanged();
}

float TerrainCollider::sampleHeight(const Vec3& worldPoint) const {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  if (countX < 2 || countZ < 2 || heights.size() != static_cast<std::size_t>(countX) * countZ) return nan;
  if (!(cellSize.x > 0) || !(cellSize.y > 0)) return nan;
  Vec3 scale = glm::abs(node()->lossyScale());
  // Node frame without scale, as the shape is built; the first sample sits at center.
  Vec3 local = glm::inverse(node()->rotation()) * (worldPoint - node()->position());
  Vec3 rel = local - center * scale;
  float gx = rel.x / (cellSize.x * scale.x);
  float gz = rel.z / (cellSize.y * scale.z);
  if (!(gx >= 0) || !(gz >= 0) || gx > static_cast<float>(countX - 1) || gz > static_cast<float>(countZ - 1))
    return nan;
  int ix = std::min(static_cast<int>(gx), countX - 2);
  int iz = std::min(static_cast<int>(gz), countZ - 2);
  float fx = gx - static_cast<float>(ix), fz = gz - static_cast<float>(iz);
  auto h = [&](int x, int z) { return heights[static_cast<std::size_t>(z) * countX + x]; };
  float y;
  if (fx + fz <= 1)
    y = h(ix, iz) + fx * (h(ix + 1, iz) - h(ix, iz)) + fz * (h(ix, iz + 1) - h(ix, iz));
  else
    y = h(ix + 1, iz + 1) + (1 - fx) * (h(ix, iz + 1) - h(ix + 1, iz + 1)) +
        (1 - fz) * (h(ix + 1, iz) - h(ix + 1, iz + 1));
  Vec3 surface(local.x, (center.y + y) * scale.y, local.z);
  return (node()->position() + node()->rotation() * surface).y;
}

template <>
struct FieldCodec<PhysicsMaterial> {
  static const char* typeName() { return "material"; }
  static Json toJson(const PhysicsMaterial& m) { return Json{{"friction", m.friction}, {"bounciness", m.bounciness}}; }
  static std::string fromJson(PhysicsMaterial& m, const Json& j, FieldContext& ctx) {
    if (!j.is_object()) return jsonTypeError(j, "material {\"friction\": f, \"bounciness\": b}");
    for (auto& [k, v] : j.items()) {
      float* target = k == "friction" ? &m.friction : k == "bounciness" ? &m.bounciness : nullptr;
      if (!target) return "unknown material key \"" + k + "\" (expected friction, bounciness)";
      if (auto err = FieldCodec<float>::fromJson(*target, v, ctx); !err.empty()) return k + ": " + err;
    }
    return {};
  }
};

}  // namespace wh

using namespace wh;

namespace {
template <typename T>
wh::TypeBuilder<T>& colliderFields(wh::TypeBuilder<T>& t) {
  t.field("center", static_cast<Vec3 T::*>(&Collider::center));
  t.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
  t.field("material", static_cast<PhysicsMaterial T::*>(&Collider::material));
  return t;
}
}  // namespace

WH_REGISTER_COMPONENT(BoxCollider, [](auto& t) { colliderFields(t).field("size", &BoxCollider::size); })
WH_REGISTER_COMPONENT(SphereCollider, [](auto& t) { colliderFields(t).field("radius", &SphereCollider::radius); })
WH_REGISTER_COMPONENT(CapsuleCollider, [](auto& t) {
  colliderFields(t)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
})
WH_REGISTER_COMPONENT(MeshCollider, [](auto& t) {
  colliderFields(t).field("vertices", &MeshCollider::vertices).field("triangles", &MeshCollider::triangles);
})
WH_REGISTER_COMPONENT(TerrainCollider, [](auto& t) {
  colliderFields(t)
      .field("countX", &TerrainCollider::countX)
      .field("countZ", &TerrainCollider::countZ)
      .field("cellSize", &TerrainCollider::cellSize)
      .field("heights", &TerrainCollider::heights);
})
