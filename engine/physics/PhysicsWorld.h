#pragma once
// The rigid-body world of one engine: the engine system that owns every
// simulated body and collider, steps them once per fixed step and answers
// queries. Get it with engine.system<wh::PhysicsWorld>(); rigid bodies and
// colliders create it on first use.
//
// One physics step (physicsStep, after the components' fixedUpdate):
//   1. settings of bodies and colliders are read; bodies whose node moved since
//      the layer last wrote it are teleported (kinematic bodies are moved);
//   2. accumulated forces and the wheel colliders' forces are applied;
//   3. one solver step of exactly dt (no sub-steps, no interpolation), so the
//      same scene gives the same result bit for bit;
//   4. drag damping, nodes take the bodies' poses;
//   5. joints that carried more than their break force or torque break;
//   6. collision and trigger call points.
//
// Layers are the nodes' layers 0..31. Two colliders interact unless their
// layers are set to ignore each other (ignoreLayerCollision). A body's
// colliders all use the layer of the rigid body's node for collisions; ray
// casts and overlaps test each collider's own node layer against the mask.
//
// Units: m, s; directions need not be normalised.
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace wh {

class Collider;
class Rigidbody;
class Node;

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
/// Layer 2, like the usual "Ignore Raycast" layer, is left out of this mask.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);

struct RaycastHit {
  Vec3 point{0};                   ///< m, world
  Vec3 normal{0};                  ///< unit, world, facing the ray
  float distance = 0;              ///< m from the ray origin
  Collider* collider = nullptr;    ///< never null in a hit
  Rigidbody* rigidbody = nullptr;  ///< the collider's body, null for static colliders
  Node* node() const;              ///< the collider's node
};

namespace physics_detail {
struct World;
}

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  /// m/s², default (0, −9.81, 0).
  Vec3 gravity() const;
  void setGravity(const Vec3& g);

  /// Whether colliders on layers a and b pass through each other (symmetric).
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  bool getIgnoreLayerCollision(int a, int b) const;

  /// Nearest hit along the ray within maxDistance, on a collider whose node
  /// layer is in layerMask; triggers only if includeTriggers.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                    std::uint32_t layerMask = kDefaultRaycastLayers,
                                    bool includeTriggers = false) const;
  /// raycast(origin, straight down, maxDistance, layerMask, includeTriggers)
  /// answered cheaply: upright height fields are read from their samples
  /// (exactly where the ray would meet their triangles) and the rest of the
  /// world is cast only down to that surface. With `skip`, that body's
  /// colliders and the triggers it carries are passed over (a vehicle's probe
  /// of the ground under itself).
  std::optional<RaycastHit> raycastDown(const Vec3& origin, float maxDistance = kInfinity,
                                        std::uint32_t layerMask = kDefaultRaycastLayers,
                                        bool includeTriggers = false, const Rigidbody* skip = nullptr) const;
  /// Every collider the ray crosses (one hit per collider, its first), nearest first.
  std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                     std::uint32_t layerMask = kDefaultRaycastLayers,
                                     bool includeTriggers = false) const;
  /// As raycastAll, into `out` (cleared first; no allocation once it has grown). Returns the count.
  int raycastAll(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction,
                 float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                 bool includeTriggers = false) const;
  /// First hit of a sphere of `radius` swept along the ray; `point` is on the hit surface.
  std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                       float maxDistance = kInfinity,
                                       std::uint32_t layerMask = kDefaultRaycastLayers,
                                       bool includeTriggers = false) const;
  /// Colliders that touch or lie inside the sphere.
  std::vector<Collider*> overlapSphere(const Vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                                       bool includeTriggers = false) const;
  int overlapSphere(std::vector<Collider*>& out, const Vec3& center, float radius,
                    std::uint32_t layerMask = kAllLayers, bool includeTriggers = false) const;

  // --- EngineSystem
  void physicsStep(float dt) override;
  /// Steps before the other systems so they see this step's poses.
  int order() const override { return -100; }

  /// Bodies, colliders and joints currently in the world (diagnostics, tests).
  int bodyCount() const;
  int colliderCount() const;

  Engine& engine() { return engine_; }
  physics_detail::World& impl() const { return *impl_; }

 private:
  Engine& engine_;
  std::unique_ptr<physics_detail::World> impl_;
};

}  // namespace wh
