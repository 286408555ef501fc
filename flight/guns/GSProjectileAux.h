#pragma once
// GSProjectileAux: one shot of a gun (GSGunAux). It sits on the projectile
// template beside a Rigidbody and a collider; the gun copies the template
// and reuses the copies through its free list, so a steady rate of fire
// creates nothing once the pool is full.
//
// Each fixed step while alive: life time −= step; `acceleration` (world) and
// `localAcceleration` (own axes) are added as forces (N); with a positive
// drag the velocity's part along the own forward axis is scaled by
// 1 − clamp01(dragParallel × step) and the rest by 1 − clamp01(dragPerpendicular × step).
// Running out of life hands it back to its gun (or destroys it without one).
//
// Look-ahead, so fast shots do not pass through thin targets: every
// `raycastImprovedCollisionNthFrames`-th step a ray is cast from
// position + forward × initial distance along forward, as long as the way
// the projectile travels in those steps (speed × step × N, world units; the
// initial distance defaults to the projectile's own largest extent). A hit
// is an impact at once (`raycastImprovedCollisionApplyDirectly`, moved onto
// the hit point) or remembered and taken as an impact when the projectile
// has passed it (moved back onto it with `raycastImprovedCollisionApplyAtPosition`).
//
// A LineRenderer beside it draws the shot as a tracer (`tracerSeconds`).
// An impact falls inside a step, between two drawn frames: the tracer is
// then drawn up to the impact point (where the explosion is placed) and stays
// while its tail runs on into that point at the shot's speed, so a shell is
// seen to reach the wall rather than vanish short of it.
//
// Asleep in the free list, a shot keeps its node and body (re-making a
// physics body on every shot would allocate): its renderers are off and it
// waits far below the scene, at rest and without gravity.
//
// The link to the gun is weak: a projectile whose gun is gone destroys
// itself at its next impact or timeout.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>

namespace wh {

class GSGunAux;
class LineRenderer;
class Rigidbody;

class GSProjectileAux : public Component {
 public:
  bool debugEnabled = false;
  bool alive = false;
  bool isActive = true;
  float lifeTime = -1.0f;              ///< s left; negative: asleep
  Vec3 acceleration{0};                ///< N, world axes, added every step
  Vec3 localAcceleration{0};           ///< N, own axes, added every step
  float dragParallel = 0.0f;           ///< 1/s, along the own forward axis
  float dragPerpendicular = 0.01f;     ///< 1/s, across it
  bool raycastImprovedCollision = true;
  float raycastImprovedCollisionInitialDistance = -1.0f;  ///< world units; negative: own largest extent
  float raycastImprovedCollisionFinalDistance = -1.0f;    ///< world units; negative: speed × step × N
  int raycastImprovedCollisionNthFrames = 5;              ///< steps between look-ahead rays
  std::uint32_t raycastImprovedCollisionLayermask = 0xffffffffu;
  bool raycastImprovedCollisionApplyAtPosition = true;
  bool raycastImprovedCollisionApplyDirectly = true;
  bool raycastImprovedCollisionProjection = true;  ///< stored, not used
  /// A LineRenderer on the node, if any, is drawn as a tracer from where the
  /// shot was this many seconds ago (at its present velocity, and never
  /// behind the muzzle) to where it is.
  float tracerSeconds = 0.03f;  ///< s

  /// The gun that launched it, or none (never launched, or the gun is gone).
  GSGunAux* controller() const;
  GSProjectileAux* nextSleeped = nullptr;  ///< free-list link, kept by the gun

  /// Wakes an asleep projectile for `gun`; true when it is alive afterwards.
  bool projectileWakeUp(GSGunAux* gun, float lifeTime, bool debugEnabled);
  bool projectileSleep(GSProjectileAux* next);
  GSProjectileAux* projectileNextSleeped() const { return nextSleeped; }
  /// An impact (a collision or the look-ahead): hands it to the gun for an explosion.
  void projectileImpact();
  /// The same at world point `point` (the shot is moved there first).
  void projectileImpactAt(const Vec3& point);
  /// Whether the tracer still shows the last stretch into an impact.
  bool tracingImpact() const { return impactTail_ > 0.0f; }

  /// Launch order stamped by the gun; the smallest live stamp is the oldest shot.
  std::uint64_t launchStamp = 0;
  bool projected() const { return projected_; }
  Vec3 projectedPoint() const { return projectedPoint_; }

  void fixedUpdate() override;
  void onCollisionEnter(const Collision& collision) override;
  void onDestroy() override;

 private:
  friend class GSGunAux;
  void setController(const std::shared_ptr<GSGunAux*>& link) { controller_ = link; }
  void lookAhead(Rigidbody& body, float step);
  void die(bool impact);
  float extent() const;
  /// Asleep: hidden, at rest on parking spot `slot`.
  void park(int slot);
  void unpark();
  /// A fresh shot's tracer, from the muzzle to where its first step carries it
  /// (call once its position and velocity are set), so nothing stale is drawn.
  void resetTracer();
  /// Tracer ends for the step about to be taken at `velocity` (world units/s) over `step` s.
  void traceStep(const Vec3& velocity, float step);
  /// Draws the tracer up to the impact at the shot's present position.
  void traceImpact();
  /// After an impact: the tail runs on into the impact point; then the tracer goes.
  void traceAfterImpact(float step);

  std::weak_ptr<GSGunAux*> controller_;
  int frameCounter_ = 0;
  float initialDistance_ = -1.0f;  ///< world units, this flight's value
  float finalDistance_ = -1.0f;    ///< world units, this flight's value
  bool projected_ = false;
  bool parked_ = false;
  LineRenderer* tracer_ = nullptr;
  float flown_ = 0.0f;  ///< world units flown since the launch
  bool gravity_ = true;  ///< the body's useGravity while parked
  Vec3 projectedPoint_{0};
  Vec3 projectedDirection_{0};
  float impactTail_ = 0.0f;   ///< world units from the tracer's tail to the impact; 0: no impact drawn
  float impactSpeed_ = 0.0f;  ///< world units/s the tail runs on at
  Vec3 impactPoint_{0};
  Vec3 muzzle_{0};            ///< where this flight began
  Vec3 tracedVelocity_{0};    ///< world units/s, the velocity the tracer was last drawn for
  Vec3 impactDirection_{0};   ///< unit, the way the shot flew into the impact
};

}  // namespace wh
