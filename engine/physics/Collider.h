#pragma once
// Collision shapes. A collider belongs to the nearest rigid body on its node or
// an ancestor (its shape joins that body's compound); without one it is static
// and moved only by its node (a moved node teleports it).
//
// Units: m. Sizes are multiplied by the node's world scale (absolute values).
// `center` is in the node's local frame.
//
// A trigger takes part in no collision response; it reports onTriggerEnter,
// onTriggerStay and onTriggerExit to the components on both nodes (and on the
// rigid bodies' nodes) once per pair and transition. Disabling a collider (or
// its node, or destroying it) ends its contacts with an exit call.
//
// Shape settings (center, isTrigger, size, radius, height, direction, the
// mesh and height data) are read when the collider is enabled and again at the
// first physics step after that; a later edit is picked up at the next step
// once it is reported with settingsChanged(), or when the node moves. Writes
// through scene files, cloning and action lists, setMesh and setHeights report
// themselves, so a world whose colliders stay put compares no settings per
// step. The material is read at every contact and needs no report.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace wh {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct Shape;
struct World;
}

/// Surface properties of a collider. The values of two touching colliders are
/// averaged (friction) or the larger is taken (bounciness).
struct PhysicsMaterial {
  float friction = 0.6f;    ///< Coulomb coefficient, >= 0
  float bounciness = 0.0f;  ///< restitution, 0..1
};

class Collider : public Component {
 public:
  Vec3 center{0};  ///< m, local offset of the shape's centre
  bool isTrigger = false;
  PhysicsMaterial material;

  /// The rigid body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

  /// Reports an edit of the shape settings: the shape is rebuilt from them at
  /// the next physics step (if they differ from what it was built from).
  void settingsChanged() { ++settingsVersion_; }
  std::uint64_t settingsVersion() const { return settingsVersion_; }
  void onFieldWritten() { settingsChanged(); }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  ~Collider() override;

  physics_detail::Shape* physicsShape() const { return shape_; }

 protected:
  friend class PhysicsWorld;
  friend struct physics_detail::World;
  friend struct physics_detail::Shape;
  physics_detail::Shape* shape_ = nullptr;
  std::uint64_t settingsVersion_ = 0;
};

/// A box of `size` around `center`.
class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};  ///< m, full edge lengths along local X, Y, Z
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  ///< m (scaled by the largest world scale component)
};

/// A capsule along a local axis; `height` is end to end, caps included.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  ///< m
  float height = 2.0f;  ///< m, >= 2·radius
  int direction = 1;    ///< axis: 0 = X, 1 = Y, 2 = Z
};

/// A static triangle mesh (terrain pieces, buildings, runways). Under a
/// non-kinematic rigid body it is replaced by the convex hull of its vertices.
/// Changing the mesh after the collider is enabled needs setMesh.
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;           ///< m, local
  std::vector<std::int32_t> triangles;  ///< three vertex indices per triangle
  void setMesh(std::vector<Vec3> v, std::vector<std::int32_t> t);
  std::uint64_t revision() const { return revision_; }

 private:
  std::uint64_t revision_ = 0;
};

/// A height field over the node's local X/Z plane, from `center` towards +X
/// and +Z: sample (ix, iz) sits at center + (ix·cellSize.x, heights[iz·countX + ix],
/// iz·cellSize.y). Each cell is two triangles split along the diagonal from
/// (ix + 1, iz) to (ix, iz + 1). Static only (ignored under a rigid body, with a warning).
class TerrainCollider : public Collider {
 public:
  int countX = 0;              ///< samples along X, >= 2
  int countZ = 0;              ///< samples along Z, >= 2
  Vec2 cellSize{1, 1};         ///< m between samples along X and Z
  std::vector<float> heights;  ///< m above the node's origin, countX·countZ values, row by row along X

  /// Replaces the height samples (re-creates the shape).
  void setHeights(int samplesX, int samplesZ, Vec2 cell, std::vector<float> h);
  /// m, world height of the surface under a world point (exact for a level
  /// terrain node); NaN outside the field.
  float sampleHeight(const Vec3& worldPoint) const;
  std::uint64_t revision() const { return revision_; }

 private:
  std::uint64_t revision_ = 0;
};

}  // namespace wh
