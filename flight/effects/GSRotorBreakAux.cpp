/*
 * Turns a collision into a crash flag on the aircraft. The start step settles which aircraft is
 * meant, and the collision handler passes three guards (aircraft known, grace time over, rotor
 * fast enough) before it sets the flag and logs. Nothing here clears the flag again.
 */
#include "flight/effects/GSRotorBreakAux.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/pivots/GPivot.h"

namespace wh {

void GSRotorBreakAux::start() {
  startLocalPosition = node()->localPosition();
  // An aircraft that is already set is kept; the search runs only when there is none.
  if (!parentGAircraft) parentGAircraft = GAircraft::findGAircraft(node(), 99);
  if (Rigidbody* body = node()->getComponent<Rigidbody>()) body->isKinematic = true;
}

void GSRotorBreakAux::onCollisionEnter(const Collision& collision) {
  if (!parentGAircraft) return;
  if (engine()->time().realtimeSinceStartup <= parentGAircraft->ignoreCrashUntil) return;
  // With the defaults this reads "drive1.rpm": 199 is ignored, while exactly 200 counts as a
  // crash.
  if (GPivot::getAnyPivot(checkPivotId + ".rpm") < checkRpmThreshold) return;
  parentGAircraft->isCrashed = true;
  // Either side of the collision may be null, and then an empty name is logged.
  const std::string other = collision.node ? collision.node->name() : std::string();
  const std::string otherBody = collision.rigidbody ? collision.rigidbody->node()->name() : std::string();
  Log::info("Crash detected! (D) between \"" + other + "\" and \"" + otherBody + "\"");
}

WH_REGISTER_COMPONENT(GSRotorBreakAux, [](auto& t) {
  t.field("startLocalPosition", &GSRotorBreakAux::startLocalPosition);
  t.field("parentGAircraft", &GSRotorBreakAux::parentGAircraft);
  t.field("checkPivotId", &GSRotorBreakAux::checkPivotId);
  t.field("checkRpmThreshold", &GSRotorBreakAux::checkRpmThreshold);
  t.field("debugMessagesEnabled", &GSRotorBreakAux::debugMessagesEnabled);
})

}  // namespace wh
