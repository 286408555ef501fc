/*
 * Flies one pooled shot from wake-up to its end. projectileWakeUp() resets the flight state,
 * fixedUpdate() spends life time, applies forces and drag, looks ahead with rays and redraws the
 * tracer, and an impact or a timeout ends in die(), which hands the shot to its gun or destroys
 * the node when there is none. The alive flag guards this path, so a shot that has ended ignores
 * later impacts. The tracer outlasts the shot: while impactTail_ is above zero, fixedUpdate()
 * keeps shrinking it although alive is already false.
 */
#include "flight/guns/GSProjectileAux.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "flight/guns/GSGunAux.h"

#include <algorithm>
#include <cmath>

namespace wh {

GSGunAux* GSProjectileAux::controller() const {
  // Null in two cases: the shared cell has expired, or it still exists but holds a null gun
  // pointer.
  auto link = controller_.lock();
  return link ? *link : nullptr;
}

namespace {
void showRenderers(Node& n, bool shown) {
  for (auto& c : n.components())
    if (auto* r = dynamic_cast<Renderer*>(c.get())) r->setEnabled(shown);
  for (auto& ch : n.children()) showRenderers(*ch, shown);
}
// Asleep shots wait here, each on its own spot so they never touch.
constexpr float kParkingDepth = -100000.0f;  ///< world units below the scene
constexpr float kParkingSpacing = 10.0f;     ///< world units between parked shots
}  // namespace

void GSProjectileAux::park(int slot) {
  Rigidbody* body = node()->getComponent<Rigidbody>();
  showRenderers(*node(), false);
  if (body) {
    // Only the first park() may save the flag. A second call would read the false written just
    // below, and the shot would fly without gravity after unpark().
    if (!parked_) gravity_ = body->useGravity;
    body->useGravity = false;
    body->setVelocity(Vec3(0));
    body->setAngularVelocity(Vec3(0));
  }
  // Slot 3, for example, waits at x = 30. Two shots given the same slot would overlap.
  node()->setPosition(Vec3(static_cast<float>(slot) * kParkingSpacing, kParkingDepth, 0.0f));
  parked_ = true;
  isActive = false;
}

void GSProjectileAux::unpark() {
  // A copy that was never parked keeps its own gravity flag. The node is not moved here, so a
  // woken shot is still on its parking spot until it is placed.
  if (!parked_) return;
  if (Rigidbody* body = node()->getComponent<Rigidbody>()) body->useGravity = gravity_;
  showRenderers(*node(), true);
  parked_ = false;
}

void GSProjectileAux::resetTracer() {
  if (!tracer_) return;
  flown_ = 0.0f;
  muzzle_ = node()->position();
  const Rigidbody* body = node()->getComponent<Rigidbody>();
  // With flown_ at zero the tail cannot lie behind the muzzle, whatever tracerSeconds asks for.
  traceStep(body ? body->velocity() : Vec3(0), engine()->time().fixedDeltaTime);
}

void GSProjectileAux::traceStep(const Vec3& velocity, float step) {
  // Drawn after the physics step has moved the shot, so the head goes where
  // this step carries it, and the tail never reaches back past the muzzle.
  tracedVelocity_ = velocity;
  const float speed = magnitude(velocity);
  const Vec3 head = node()->position() + velocity * step;
  // At speed 100, step 0.02 and tracerSeconds 0.03 the full length is 3. The first step has only
  // covered 2, so the tail sits on the muzzle; from the second step on it is 3.
  const float length = std::min(speed * tracerSeconds, flown_ + speed * step);
  tracer_->setPosition(0, speed > 0.0f ? head - velocity * (length / speed) : head);
  tracer_->setPosition(1, head);
}

void GSProjectileAux::traceImpact() {
  impactTail_ = 0.0f;
  if (!tracer_) return;
  // The velocity it flew in with: after a collision the solver has already turned the body's.
  const Vec3 velocity = tracedVelocity_;
  const float speed = magnitude(velocity);
  impactPoint_ = node()->position();
  tracer_->setPosition(1, impactPoint_);
  // Leaves before the division by speed. impactTail_ stays 0, so nothing runs on after this
  // impact.
  if (!(speed > 0.0f)) {
    tracer_->setPosition(0, impactPoint_);
    return;
  }
  // The tail trails the head by the tracer's length, never further back than the muzzle.
  impactDirection_ = velocity / speed;
  impactSpeed_ = speed;
  // Distance from the muzzle is measured along the flight direction and held at zero or more. A
  // full length of 3 is cut to 1 when the wall is 1 unit away.
  impactTail_ = std::min(speed * tracerSeconds, std::max(0.0f, dot(impactPoint_ - muzzle_, impactDirection_)));
  tracer_->setPosition(0, impactPoint_ - impactDirection_ * impactTail_);
}

void GSProjectileAux::traceAfterImpact(float step) {
  if (!(impactTail_ > 0.0f) || !tracer_) return;
  // A tail of 3 at speed 100 and step 0.02 goes to 1, then to -1, which switches the tracer off on
  // the second step.
  impactTail_ -= impactSpeed_ * step;
  if (impactTail_ > 0.0f) {
    tracer_->setPosition(0, impactPoint_ - impactDirection_ * impactTail_);
    return;
  }
  impactTail_ = 0.0f;
  tracer_->setEnabled(false);
}

bool GSProjectileAux::projectileWakeUp(GSGunAux* gun, float life, bool debug) {
  // Waking a shot that is still flying changes nothing, not even its gun or life time, and still
  // returns true.
  if (!alive) {
    unpark();
    impactTail_ = 0.0f;
    if (gun) setController(gun->link());
    lifeTime = life;
    debugEnabled = debug;
    alive = true;
    isActive = true;
    projected_ = false;
    frameCounter_ = 0;
    flown_ = 0.0f;
    // Working copies for this flight: lookAhead() replaces negative ones with computed lengths,
    // while the configured fields stay negative for the next flight.
    initialDistance_ = raycastImprovedCollisionInitialDistance;
    finalDistance_ = raycastImprovedCollisionFinalDistance;
    node()->setActive(true);
    tracer_ = node()->getComponent<LineRenderer>();
    if (tracer_) tracer_->setPositionCount(2);
  }
  return alive;
}

bool GSProjectileAux::projectileSleep(GSProjectileAux* next) {
  // Only links the free list; hiding and stopping the shot is the work of park().
  nextSleeped = next;
  return true;
}

float GSProjectileAux::extent() const {
  const Vec3 s = node()->lossyScale();
  // Absolute values let a mirrored axis count by its size: a scale of (1, -4, 2) gives 4.
  return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void GSProjectileAux::fixedUpdate() {
  const float step = engine()->time().deltaTime;
  if (!alive) {
    traceAfterImpact(step);
    return;
  }
  if (lifeTime < 0.0f) return;
  lifeTime -= step;
  Rigidbody* body = node()->getComponent<Rigidbody>();
  if (body) {
    if (acceleration != Vec3(0)) body->addForce(acceleration);
    if (localAcceleration != Vec3(0)) body->addRelativeForce(localAcceleration);
    if (dragParallel > 0.0f || dragPerpendicular > 0.0f) {
      const Vec3 v = body->velocity();
      Vec3 along = project(v, node()->forward());
      Vec3 across = v - along;
      // The clamp stops a large drag at zero velocity instead of reversing it. A drag of 5 at step
      // 0.02 keeps 0.9 of this part.
      if (dragParallel > 0.0f) along *= 1.0f - clamp01(dragParallel * step);
      if (dragPerpendicular > 0.0f) across *= 1.0f - clamp01(dragPerpendicular * step);
      body->setVelocity(along + across);
    }
  }
  // Zero is not yet a timeout. A life of 0.03 at step 0.02 goes to 0.01, then to -0.01, and ends
  // on the second step.
  if (lifeTime < 0.0f) {
    if (debugEnabled) Log::info("GSProjectileAux: projectile timeout");
    die(false);
    return;
  }
  // Must come before lookAhead(), which can end in traceImpact(), where this velocity sets the
  // tracer's direction and length.
  if (body) tracedVelocity_ = body->velocity();
  if (raycastImprovedCollision && body) lookAhead(*body, step);
  // alive is tested again because lookAhead() may just have ended the flight, and redrawing would
  // overwrite the tracer drawn for the impact.
  if (tracer_ && body && alive) {
    const Vec3 v = body->velocity();
    traceStep(v, step);
    flown_ += magnitude(v) * step;  // this step's move comes after, in the physics step
  }
}

void GSProjectileAux::lookAhead(Rigidbody& body, float step) {
  const Vec3 position = node()->position();
  if (projected_) {
    // The dot product turns non-negative once the shot crosses the plane through the remembered
    // point. Until then no further ray is cast.
    if (dot(position - projectedPoint_, projectedDirection_) >= 0.0f) {
      if (raycastImprovedCollisionApplyAtPosition) node()->setPosition(projectedPoint_);
      projectileImpact();
    }
    return;
  }
  // With N = 5 the ray goes out on steps 5, 10 and so on; zero or a negative N means every step.
  if (++frameCounter_ < std::max(1, raycastImprovedCollisionNthFrames)) return;
  frameCounter_ = 0;
  if (initialDistance_ < 0.0f) initialDistance_ = extent();
  // The way it flies until the next look-ahead, not a multiple of it: a longer
  // ray would catch targets seconds ahead and, applied directly, jump there.
  if (finalDistance_ < 0.0f)
    finalDistance_ = magnitude(body.velocity()) * step * static_cast<float>(std::max(1, raycastImprovedCollisionNthFrames));
  const Vec3 forward = node()->forward();
  auto hit = engine()->system<PhysicsWorld>().raycast(position + forward * initialDistance_, forward, finalDistance_,
                                                      raycastImprovedCollisionLayermask);
  if (!hit) return;
  if (raycastImprovedCollisionApplyDirectly) {
    node()->setPosition(hit->point);
    projectileImpact();
  } else {
    projectedPoint_ = hit->point;
    projectedDirection_ = forward;
    projected_ = true;
  }
}

void GSProjectileAux::onCollisionEnter(const Collision& collision) {
  // The step has carried the body on past the touch: the contact is where it struck.
  if (collision.contactCount > 0)
    projectileImpactAt(collision.contacts[0].point);
  else
    projectileImpact();
}

void GSProjectileAux::projectileImpactAt(const Vec3& point) {
  if (!alive) return;
  // Moved only while alive, otherwise a late contact would pull a parked shot off its spot.
  node()->setPosition(point);
  projectileImpact();
}

void GSProjectileAux::projectileImpact() {
  if (!alive) return;
  if (debugEnabled) Log::info("GSProjectileAux: projectile impact!");
  // Before die(), while the node is still on the impact point; die() also needs the tail length
  // worked out here.
  traceImpact();
  die(true);
}

void GSProjectileAux::die(bool impact) {
  // Cleared before the gun is called, so an impact reported during that call is ignored.
  alive = false;
  GSGunAux* gun = controller();
  if (!gun) {
    controller_.reset();
    Node::destroy(node());
    return;
  }
  if (impact)
    gun->OnProjectileImpact(this);
  else
    gun->OnProjectileDied(this);
  // Asleep, its renderers are off; the tracer's last stretch into the impact still shows.
  if (tracer_ && impactTail_ > 0.0f) tracer_->setEnabled(true);
}

void GSProjectileAux::onDestroy() {
  if (GSGunAux* gun = controller()) gun->forgetProjectile(this);
  controller_.reset();
}

// Only settings are registered. Flight state such as alive, lifeTime and the gun link is left out.
WH_REGISTER_COMPONENT(GSProjectileAux, [](auto& t) {
  t.field("debugEnabled", &GSProjectileAux::debugEnabled);
  t.field("acceleration", &GSProjectileAux::acceleration);
  t.field("localAcceleration", &GSProjectileAux::localAcceleration);
  t.field("dragParallel", &GSProjectileAux::dragParallel);
  t.field("dragPerpendicular", &GSProjectileAux::dragPerpendicular);
  t.field("raycastImprovedCollision", &GSProjectileAux::raycastImprovedCollision);
  t.field("raycastImprovedCollisionInitialDistance", &GSProjectileAux::raycastImprovedCollisionInitialDistance);
  t.field("raycastImprovedCollisionFinalDistance", &GSProjectileAux::raycastImprovedCollisionFinalDistance);
  t.field("raycastImprovedCollisionNthFrames", &GSProjectileAux::raycastImprovedCollisionNthFrames);
  t.field("raycastImprovedCollisionLayermask", &GSProjectileAux::raycastImprovedCollisionLayermask);
  t.field("raycastImprovedCollisionApplyAtPosition", &GSProjectileAux::raycastImprovedCollisionApplyAtPosition);
  t.field("raycastImprovedCollisionApplyDirectly", &GSProjectileAux::raycastImprovedCollisionApplyDirectly);
  t.field("raycastImprovedCollisionProjection", &GSProjectileAux::raycastImprovedCollisionProjection);
  t.field("tracerSeconds", &GSProjectileAux::tracerSeconds);
})

}  // namespace wh
