/*
 * Sorts the aircraft's collisions into gear contact and crashes, and works out the grounded flag
 * anew in each physics step. The collision callbacks leave gear contact in gearColliderTouched_;
 * the next fixedUpdate() consumes it and adds the wheel and float rays.
 */
#include "missions/crash/CrashDetector.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "flight/gear/GSLandingGearAux.h"
#include "player/aircraft/Aircraft.h"

namespace wh {

void CrashDetector::start() {
  if (!_aircraft) _aircraft = node()->getComponent<Aircraft>();
  // Both lists are taken once, here; fixedUpdate() tests each part for being active, so one
  // switched off later stops counting.
  wheels_ = node()->getComponentsInChildren<WheelCollider>(true);
  floats_ = node()->getComponentsInChildren<GSLandingGearAux>(true);
}

bool CrashDetector::gearContact(const Collision& collision) {
  // Only the first contact decides. Callers check contactCount beforehand, as contacts[0] needs at
  // least one entry.
  const Collider* own = collision.contacts[0].thisCollider;
  return own && own->node() && own->node()->getComponent<GSLandingGearAux>();
}

void CrashDetector::onCollisionEnter(const Collision& collision) {
  if (!_aircraft || collision.contactCount == 0) return;
  if (gearContact(collision)) {
    gearColliderTouched_ = true;
    _aircraft->setIsGrounded(true);
  } else {
    // Said once per crash: which part hit what, and how fast.
    if (!_aircraft->IsCrashed()) {
      // Logged before setIsCrashed() below, because that flag is what limits the message to one
      // per crash.
      const Collider* own = collision.contacts[0].thisCollider;
      Log::info(fmt::format("Crash: {} hit {} at {:.1f} m/s", own && own->node() ? own->node()->name() : "the aircraft",
                            collision.node ? collision.node->name() : "something", magnitude(collision.relativeVelocity)));
    }
    _aircraft->setIsCrashed(true);
  }
}

void CrashDetector::onCollisionStay(const Collision& collision) {
  // Renews the mark for a gear collider resting on the ground, which enters only once while
  // fixedUpdate() clears the mark each step.
  if (collision.contactCount > 0 && gearContact(collision)) gearColliderTouched_ = true;
}

void CrashDetector::fixedUpdate() {
  if (!_aircraft) return;
  bool grounded = gearColliderTouched_;
  gearColliderTouched_ = false;
  for (const WheelCollider* w : wheels_)
    if (!grounded && w->isActiveAndEnabled() && w->isGrounded()) grounded = true;
  for (const GSLandingGearAux* f : floats_)
    if (!grounded && f->isActiveAndEnabled() && f->touching()) grounded = true;
  _aircraft->setIsGrounded(grounded);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(CrashDetector, [](auto& t) { t.field("_aircraft", &CrashDetector::_aircraft); })
