/*
 * Aims a gun on two pivots, fires pooled projectiles and places pooled explosions. A fixed step
 * runs down the muzzle flash, which may release a delayed projectile, then turns the pivots, then
 * checks the trigger against the countdown. Projectiles and explosions share one cycle: taken from
 * a free list, a new copy or the oldest in use, then woken and stamped, and pushed back on the
 * list when they report their end. Nothing runs until start has finished, and a shared self
 * pointer tells explosions whether the gun still exists.
 */
#include "flight/guns/GSGunAux.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/guns/GSExplosionAux.h"
#include "flight/guns/GSProjectileAux.h"
#include "flight/wind/GWindBasic.h"

#include <algorithm>
#include <cmath>

namespace wh {

namespace {
constexpr int kParentSearchNodes = 99;
constexpr float kAimFarDistance = 1000.0f;  ///< world units along the pointer ray without a hit

// A result of 0 means no recoil and no shake, which the caller tests for. The negated comparison
// also turns away a NaN mass, which a plain check for mass at or below 0 would let through.
float muzzleMassRatio(const Rigidbody* projectileBody, const Rigidbody* parentBody) {
  if (!projectileBody || !parentBody) return 0.0f;
  // A parent without a real mass would turn recoil and shake infinite.
  if (!(parentBody->mass > 0.0f) || !std::isfinite(parentBody->mass)) return 0.0f;
  return projectileBody->mass / parentBody->mass;
}
}  // namespace

float GSGunAux::signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
  const Vec3 c = cross(a, b);
  // atan2 keeps the angle past 90°, where asin of the cross product folds back.
  const float angle = std::atan2(magnitude(c), dot(a, b)) * kRad2Deg;
  // From (0, 0, 1) to (1, 0, 0) about (0, 1, 0) the cross product points along the axis, giving
  // +90; towards (-1, 0, 0) it gives -90. Exactly opposite vectors have a zero cross product and
  // read -180.
  return dot(c, axis) <= 0.0f ? -angle : angle;
}

void GSGunAux::start() {
  if (!gunBarrel) gunBarrel = node();
  if (ownSound && !shotSound) shotSound = node()->getComponent<AudioSource>();
  int examined = 0;
  // The search includes the gun's own node. An aircraft set beforehand is kept, and the body is
  // looked for separately, so the two may come from different nodes.
  for (Node* n = node(); n && examined < kParentSearchNodes; n = n->parent(), ++examined) {
    if (!parent) parent = n->getComponent<GAircraft>();
    if (!parentBody_) parentBody_ = n->getComponent<Rigidbody>();
  }
  if (gunHalo) gunHalo->setActive(false);
  // A negative cap is raised to 0 first, since converting it to an unsigned size would ask for a
  // huge reservation.
  projectiles_.reserve(static_cast<std::size_t>(std::max(0, projectilePoolMax)));
  explosions_.reserve(static_cast<std::size_t>(std::max(0, explosionPoolMax)));
  engine()->system<Screen>();
  startedOk = true;
}

bool GSGunAux::triggerHeld() const {
  const Input& in = const_cast<Engine*>(engine())->input();
  const bool key = in.getKey(inputShotKey);
  const bool button = in.getAxis(inputShotSourceAxisName) >= 0.5f;
  // The exp variants behave like their plain forms because only held or not held matters here. The
  // inverted ones read as held while the axis is below 0.5, so an untouched button fires; user and
  // none never do.
  switch (inputShotSource) {
    case TAxisSource::keys:
    case TAxisSource::keys_exp: return key;
    case TAxisSource::axis:
    case TAxisSource::axis_exp: return button;
    case TAxisSource::inv_axis:
    case TAxisSource::inv_axis_exp: return !button;
    case TAxisSource::mix:
    case TAxisSource::mix_exp: return key || button;
    case TAxisSource::inv_mix:
    case TAxisSource::inv_mix_exp: return key || !button;
    case TAxisSource::none:
    case TAxisSource::user: return false;
  }
  return false;
}

void GSGunAux::fixedUpdate() {
  if (!startedOk) return;
  const float step = engine()->time().deltaTime;
  // The flash timer runs ahead of the crash check, so a shot already waiting on its flash still
  // leaves after a crash. It takes the barrel's pose at that moment, not the pose when the trigger
  // was read.
  if (gunHaloRemaining >= 0.0f) {
    gunHaloRemaining -= step;
    if (gunHaloRemaining < 0.0f) {
      if (gunHaloFlag && gunHalo) gunHalo->setActive(false);
      gunHaloFlag = false;
      if (shotAfterGunHalo) projectileLaunch();
    }
  }
  // A crash stops aiming and firing, and also freezes the countdown.
  if (parent && parent->isCrashed) return;
  aim(step);
  // The rate test guards the division below. At most one shot is triggered per step, however high
  // the rate.
  if (triggerHeld() && inputShotRate_value <= 0.0f && inputShotRate > 0.0f) {
    // Adding instead of assigning carries the overshoot forward: at 2 shots per second, a
    // countdown of -0.01 becomes 0.49, which holds the average rate.
    inputShotRate_value += 1.0f / inputShotRate;
    if (dualGunCouple) dualGunCouple->dualGunCoupleHasBeenFired();
    projectileShot();
  }
  // Counting down only while positive keeps an idle gun from saving up time for a burst.
  if (inputShotRate_value > 0.0f) inputShotRate_value -= step;
}

void GSGunAux::aim(float step) {
  Engine& e = *engine();
  const Vec3 barrel = gunBarrel->position();
  Camera* cam = Camera::main(e);
  // Without a main camera the previous target direction stays in force, and the pivots keep moving
  // towards it.
  if (cam) {
    const Screen& screen = e.system<Screen>();
    const Vec2 pointer = e.input().mousePosition();
    Vec3 origin, direction;
    // Dividing by the screen size turns pixels into 0..1 viewport coordinates, so x = 400 on an
    // 800 wide screen gives 0.5. The lower bound of 1 avoids dividing by zero.
    cam->viewportPointToRay(Vec2(pointer.x / static_cast<float>(std::max(1, screen.width)),
                                 pointer.y / static_cast<float>(std::max(1, screen.height))),
                            screen.aspect(), origin, direction);
    std::optional<RaycastHit> hit;
    if (raycastEnabled)
      hit = e.system<PhysicsWorld>().raycast(origin, direction, kInfinity, static_cast<std::uint32_t>(raycastLayermask));
    // The distance is measured from the ray's origin, not from the barrel. A hit at 12 with the
    // default minimum of 30 is ignored, so objects close to the camera do not swing the gun aside.
    if (hit && hit->distance >= raycastMinDistance) {
      targetPosition = hit->point;
      targetDirection = normalized(hit->point - barrel);
    } else {
      targetDirection = direction;
      targetPosition = barrel + direction * kAimFarDistance;
    }
  }
  // Yaw and pitch are measured in the gun node's own frame, so they stay right when the aircraft
  // banks.
  const Vec3 up = node()->up();
  targetForwardRight = normalized(projectOnPlane(targetDirection, up));
  targetRight = cross(up, targetForwardRight);

  yawWanted = signedAngle(node()->forward(), targetForwardRight, up);
  // At 50 degrees per second and a 0.02 s step the pivot turns at most 1 degree. Clamping after
  // the move makes it stop at its limit while the wanted angle lies beyond.
  yawCurrent = clamp(moveTowards(yawCurrent, yawWanted, gunYawPivotVelocity * step), gunYawPivotMin, gunYawPivotMax);
  // Pitch is taken from the flattened direction to the full one, so yaw does not enter into it.
  // With up (0, 1, 0) and a target along (0, 1, 1) it is -45: aiming up is negative.
  pitchWanted = signedAngle(targetForwardRight, targetDirection, targetRight);
  pitchCurrent =
      clamp(moveTowards(pitchCurrent, pitchWanted, gunPitchPivotVelocity * step), gunPitchPivotMin, gunPitchPivotMax);
  if (gunYawPivot) gunYawPivot->setLocalEulerAngles(Vec3(0, yawCurrent, 0));
  if (gunPitchPivot) gunPitchPivot->setLocalEulerAngles(Vec3(pitchCurrent, 0, 0));
}

bool GSGunAux::dualGunCoupleHasBeenFired() {
  // Taking the larger value never shortens a wait already running. At 2 shots per second the gun
  // is held for at least 0.25 s. It does not notify its own couple, so two guns linked to each
  // other do not recurse.
  if (inputShotRate > 0.0f) inputShotRate_value = std::max(inputShotRate_value, 0.5f / inputShotRate);
  return true;
}

bool GSGunAux::projectileShot() {
  if (debugEnabled) Log::info("GSGunAux: shot performed");
  gunHaloFlag = true;
  if (gunHalo) {
    gunHalo->setActive(true);
    gunHaloRemaining = gunHaloLifetime;
    // With shotAfterGunHalo set, nothing launches here; fixedUpdate does it once the timer falls
    // below zero.
    if (!shotAfterGunHalo) projectileLaunch();
  } else {
    // No timer is started without a flash node, so the projectile has to leave now whatever
    // shotAfterGunHalo says.
    projectileLaunch();
  }
  if (shotSound) shotSound->play();
  return true;
}

namespace {
/// The next pooled T: the head of the free list, else a new copy of the
/// template while under the cap, else the oldest one in use. None when the
/// template is missing or carries no T (then logged once and forgotten).
template <typename T>
T* takeFromPool(Engine& engine, const Node& gun, T*& freeHead, std::vector<T*>& made, int cap, Node*& templ,
                bool debug, const char* templateField, const char* instantiating) {
  // Popping clears the link, so an object in use no longer points into the free list.
  if (T* x = freeHead) {
    freeHead = x->nextSleeped;
    x->nextSleeped = nullptr;
    return x;
  }
  // The list holds sleeping and active objects alike, so the cap limits the total made, not the
  // number in flight.
  if (static_cast<int>(made.size()) < cap) {
    if (!templ) return nullptr;
    if (debug) Log::info(instantiating);
    Node* copy = engine.instantiate(*templ);
    T* x = copy->getComponent<T>();
    if (!x) {
      Log::error("GSGunAux on " + gun.path() + ": " + templateField + " " + templ->path() + " lacks its component");
      Node::destroy(copy);
      templ = nullptr;
      return nullptr;
    }
    // A new copy must count as asleep, because waking an explosion that is already alive does
    // nothing.
    x->alive = false;
    made.push_back(x);
    return x;
  }
  // The pool is full and every one is in use: the oldest makes way.
  T* oldest = nullptr;
  for (T* x : made)
    if (x->alive && (!oldest || x->launchStamp < oldest->launchStamp)) oldest = x;
  // Clearing alive lets the caller wake the object again with fresh values. It was in use and so
  // not on the free list, and needs no unlinking. With a cap of 0 there is nothing to take and the
  // result is null.
  if (oldest) oldest->alive = false;
  return oldest;
}
}  // namespace

// The list head and the template are passed by reference, so the helper can pop the one and clear
// the other in this gun.
GSProjectileAux* GSGunAux::takeProjectile() {
  return takeFromPool(*engine(), *node(), firstSleepedProjectile, projectiles_, projectilePoolMax, projectileClass,
                      debugEnabled, "projectileClass", "No more sleeped projectiles, instantiating projectile...");
}

bool GSGunAux::projectileLaunch() {
  GSProjectileAux* p = takeProjectile();
  if (!p) return false;
  p->projectileWakeUp(this, projectileLifetime, debugEnabled);
  // Stamps rise with each launch or explosion, so the smallest one among live objects marks the
  // oldest.
  p->launchStamp = ++stamp_;
  const Vec3 forward = gunBarrel->forward();
  const Vec3 barrel = gunBarrel->position();
  p->node()->setPositionAndRotation(barrel + forward * projectileBornAtDistance, gunBarrel->rotation());
  const Vec3 muzzle = forward * projectileInitialSpeed;
  Rigidbody* body = p->node()->getComponent<Rigidbody>();
  if (body) {
    body->setVelocity((parentBody_ ? parentBody_->velocity() : Vec3(0)) + muzzle);
    // A reused body could still carry spin from its last flight.
    body->setAngularVelocity(Vec3(0));
  }
  p->resetTracer();
  p->acceleration = projectileAcceleration;
  p->localAcceleration = projectileLocalAcceleration;
  p->dragParallel = projectileParallelDrag;
  p->dragPerpendicular = projectilePerpendicularDrag;

  // Recoil and shake come from the muzzle velocity: the parent's own motion pushes nothing back.
  const float ratio = muzzleMassRatio(body, parentBody_);
  // A positive ratio implies both bodies exist, so parentBody_ needs no further check. For a 1 kg
  // projectile at 500 from a 5000 kg parent the ratio is 0.0002: the recoil is 1000 N and the
  // default shake amount -25.
  if (ratio > 0.0f) {
    parentBody_->addForceAtPosition(-muzzle * ratio * 10000.0f, barrel);
    if (parent) parent->vibrationSet(forward, -gunVibration * projectileInitialSpeed * ratio, 1.0f, 777.0f);
  }
  return true;
}

GSExplosionAux* GSGunAux::takeExplosion() {
  return takeFromPool(*engine(), *node(), firstSleepedExplosion, explosions_, explosionPoolMax, explosionClass,
                      debugEnabled, "explosionClass", "No more sleeped explosions, instantiating explosion...");
}

bool GSGunAux::explosionPlace(const Vec3& position, const Quat& rotation, float explosionScale, const Vec3& drift) {
  GSExplosionAux* x = takeExplosion();
  // With no explosion to be had, the wind blast is skipped too.
  if (!x) return false;
  x->explosionWakeUp(this, explosionLifetime, debugEnabled);
  x->launchStamp = ++stamp_;
  x->node()->setPositionAndRotation(position, rotation);
  x->size = explosionScale;
  x->speed = drift;
  x->scale = Vec3(explosionScale);
  // Set at once because a reused node still has the scale its last life ended with, and would show
  // it until the next fixed step.
  x->node()->setLocalScale(x->scale);
  GWindBasic::blowSet(position, explosionForce, explosionLifetime, 7777.0f, 1.75f);
  return true;
}

bool GSGunAux::OnProjectileImpact(GSProjectileAux* projectile) {
  // Placed first, while the projectile still has its impact pose. The result is ignored, so a
  // missing explosion does not keep the projectile from returning to the pool.
  explosionPlace(projectile->node()->position(), projectile->node()->rotation(), explosionSize, explosionSpeed);
  return OnProjectileDied(projectile);
}

bool GSGunAux::OnProjectileDied(GSProjectileAux* projectile) {
  // The slot is the index in the list of projectiles made. It can shift down when an earlier
  // projectile is forgotten.
  const auto slot = std::find(projectiles_.begin(), projectiles_.end(), projectile) - projectiles_.begin();
  projectile->park(static_cast<int>(slot));
  // The old head must be handed over before it is replaced, or the rest of the list would be lost.
  // The last one to sleep is the first reused.
  projectile->projectileSleep(firstSleepedProjectile);
  firstSleepedProjectile = projectile;
  return true;
}

bool GSGunAux::OnExplosionDied(GSExplosionAux* explosion) {
  explosion->explosionSleep(firstSleepedExplosion);
  firstSleepedExplosion = explosion;
  return true;
}

void GSGunAux::forgetProjectile(GSProjectileAux* p) {
  // Removing it here also lowers the count, so the pool may make a replacement under its cap.
  std::erase(projectiles_, p);
  // Walking the links rather than the objects lets the head and later entries be unlinked the same
  // way. An active projectile is not on the list, and the loop then simply ends.
  for (GSProjectileAux** link = &firstSleepedProjectile; *link; link = &(*link)->nextSleeped)
    if (*link == p) {
      *link = p->nextSleeped;
      break;
    }
}

void GSGunAux::forgetExplosion(GSExplosionAux* x) {
  std::erase(explosions_, x);
  for (GSExplosionAux** link = &firstSleepedExplosion; *link; link = &(*link)->nextSleeped)
    if (*link == x) {
      *link = x->nextSleeped;
      break;
    }
}

void GSGunAux::onDestroy() {
  // Shots still in flight finish on their own and then go; the asleep ones go now.
  for (GSProjectileAux* p = firstSleepedProjectile; p; p = p->nextSleeped) Node::destroy(p->node());
  for (GSExplosionAux* x = firstSleepedExplosion; x; x = x->nextSleeped) Node::destroy(x->node());
  // Emptying the heads and lists leaves no pooled pointers behind in the gun.
  firstSleepedProjectile = nullptr;
  firstSleepedExplosion = nullptr;
  projectiles_.clear();
  explosions_.clear();
  *self_ = nullptr;
  // The shared pointer is nulled before it is released, so anyone holding a lock on it at this
  // moment reads null instead of a dying gun.
  self_.reset();
}

GSGunAux::~GSGunAux() {
  // Covers a gun deleted without onDestroy; after onDestroy self_ is already empty, hence the
  // test.
  if (self_) *self_ = nullptr;
}

WH_REGISTER_COMPONENT(GSGunAux, [](auto& t) {
  t.field("debugEnabled", &GSGunAux::debugEnabled);
  t.field("inputShotSource", &GSGunAux::inputShotSource);
  t.field("inputShotKey", &GSGunAux::inputShotKey);
  t.field("inputShotSourceAxisName", &GSGunAux::inputShotSourceAxisName);
  t.field("inputShotRate", &GSGunAux::inputShotRate);
  t.field("inputShotRate_value", &GSGunAux::inputShotRate_value);
  t.field("dualGunCouple", &GSGunAux::dualGunCouple);
  t.field("shotSound", &GSGunAux::shotSound);
  t.field("ownSound", &GSGunAux::ownSound);
  t.field("raycastEnabled", &GSGunAux::raycastEnabled);
  t.field("raycastMinDistance", &GSGunAux::raycastMinDistance);
  t.field("raycastLayermask", &GSGunAux::raycastLayermask);
  t.field("gunBarrel", &GSGunAux::gunBarrel);
  t.field("gunVibration", &GSGunAux::gunVibration);
  t.field("gunHalo", &GSGunAux::gunHalo);
  t.field("gunHaloLifetime", &GSGunAux::gunHaloLifetime);
  t.field("shotAfterGunHalo", &GSGunAux::shotAfterGunHalo);
  t.field("gunYawPivot", &GSGunAux::gunYawPivot);
  t.field("gunYawPivotOffset", &GSGunAux::gunYawPivotOffset);
  t.field("gunYawPivotMin", &GSGunAux::gunYawPivotMin);
  t.field("gunYawPivotMax", &GSGunAux::gunYawPivotMax);
  t.field("gunYawPivotVelocity", &GSGunAux::gunYawPivotVelocity);
  t.field("gunPitchPivot", &GSGunAux::gunPitchPivot);
  t.field("gunPitchPivotOffset", &GSGunAux::gunPitchPivotOffset);
  t.field("gunPitchPivotMin", &GSGunAux::gunPitchPivotMin);
  t.field("gunPitchPivotMax", &GSGunAux::gunPitchPivotMax);
  t.field("gunPitchPivotVelocity", &GSGunAux::gunPitchPivotVelocity);
  t.field("projectileClass", &GSGunAux::projectileClass);
  t.field("projectileBornAtDistance", &GSGunAux::projectileBornAtDistance);
  t.field("projectileLifetime", &GSGunAux::projectileLifetime);
  t.field("projectileInitialSpeed", &GSGunAux::projectileInitialSpeed);
  t.field("projectileAcceleration", &GSGunAux::projectileAcceleration);
  t.field("projectileLocalAcceleration", &GSGunAux::projectileLocalAcceleration);
  t.field("projectileParallelDrag", &GSGunAux::projectileParallelDrag);
  t.field("projectilePerpendicularDrag", &GSGunAux::projectilePerpendicularDrag);
  t.field("projectilePoolMax", &GSGunAux::projectilePoolMax);
  t.field("explosionClass", &GSGunAux::explosionClass);
  t.field("explosionLifetime", &GSGunAux::explosionLifetime);
  t.field("explosionSize", &GSGunAux::explosionSize);
  t.field("explosionForce", &GSGunAux::explosionForce);
  t.field("explosionSpeed", &GSGunAux::explosionSpeed);
  t.field("explosionPoolMax", &GSGunAux::explosionPoolMax);
  // Calling this by name fires straight away, since projectileShot checks neither the trigger nor
  // the countdown.
  t.op("projectileShot", &GSGunAux::projectileShot);
})

}  // namespace wh
