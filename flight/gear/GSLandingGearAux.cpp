/*
 * Gives an aircraft a wheel-less ground contact built from one ray and one summed force. The start
 * step finds the body and aircraft above the node, scales the ray and takes the first position
 * sample. Each fixed step then derives a smoothed velocity from the change in position, splits it
 * along the ray and side axes, and turns ray depth and velocity into a force on the body. The
 * stored position and time link one step to the next, so start has to run first.
 */
#include "flight/gear/GSLandingGearAux.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/pivots/GPivot.h"

#include <cmath>

namespace wh {
namespace {

// Falls back to the current engine when the component has none, and to 0 with no engine at all.
// Time then stands still, and fixedUpdate keeps its old velocity.
float gameTime(const Component& c) {
  const Engine* e = c.engine() ? c.engine() : Engine::current();
  return e ? static_cast<float>(e->time().time) : 0.0f;
}

// Cuts the length but keeps the direction: (3, 0, 4) with a limit of 1 becomes (0.6, 0, 0.8). The
// test for m above 0 prevents a division by zero if the limit is negative.
Vec3 shortened(const Vec3& v, float maxLength) {
  const float m = magnitude(v);
  return m > maxLength && m > 0.0f ? v * (maxLength / m) : v;
}

}  // namespace

void GSLandingGearAux::start() {
  if (activationCondition != TActivationCondition::ifEngine5 && activationCondition != TActivationCondition::always) {
    node()->setActive(false);
    return;
  }
  if (activationExclude) activationExclude->setActive(false);

  Node* n = node();
  // The walk begins at this node and covers at most 99 nodes. The null checks keep a reference set
  // beforehand, and otherwise the nearest one found.
  for (int looked = 0; n && looked < 99; ++looked, n = n->parent()) {
    if (!parentRigidbody) parentRigidbody = n->getComponent<Rigidbody>();
    if (!parentGAircraft) parentGAircraft = n->getComponent<GAircraft>();
  }
  // Sampling here keeps the first step from measuring a jump from the world origin.
  lastPosition = node()->position();
  lastTime = gameTime(*this);
  if (projectorDistanceIsRelative) {
    const Vec3 s = node()->lossyScale();
    projectorDistanceScale = (std::fabs(s.x) + std::fabs(s.y) + std::fabs(s.z)) / 3.0f;
    // Both distances are scaled in place, so this must run once only. A world scale of (2, 2, 5)
    // gives 3, turning the default 1/3 and 2/3 into 1 and 2.
    projectorBaseDistance *= projectorDistanceScale;
    projectorMaxDistance *= projectorDistanceScale;
  }
}

void GSLandingGearAux::fixedUpdate() {
  Node& self = *node();

  const float g = GPivot::toTAxisValue(gearsPivot, parentGAircraft, "gears");
  if (debugVerbose) {
    // With target 1 and threshold 0.1, a value of 0.95 reads as down and 0.85 does not. The result
    // goes only to the log and does not gate the force.
    const bool down = std::fabs(g - gearsTargetValue) < gearsTargetValueThreshold;
    Log::info(std::string("gearsdown = ") + (down ? "true" : "false") + "; gears = " + formatShortDecimal(g) +
              "; gaircraft = " + (parentGAircraft && parentGAircraft->node() ? parentGAircraft->node()->name() : "null") +
              ";");
  }

  const Vec3 position = self.position();
  const float now = gameTime(*this);
  // If time has not advanced, the old velocity stands in as the sample, which avoids dividing by
  // zero and leaves the filtered value unchanged.
  const Vec3 raw = now > lastTime ? (position - lastPosition) / (now - lastTime) : velocity;
  // At weight 0.3, a steady 10 after rest reads 3, then 5.1, then 6.57. The weight is per step, so
  // the smoothing time changes with the step length.
  velocity = velocity * (1.0f - velocityFilter) + raw * velocityFilter;
  lastPosition = position;
  lastTime = now;

  const Vec3 n = normalized(self.transformDirection(projectorLocalDirection));
  const Vec3 a = normalized(self.transformDirection(spinLocalDirection));
  // With n (0, -1, 0), a (1, 0, 0) and velocity (2, -3, 5), vn is (0, -3, 0), vs is (2, 0, 0) and
  // vr is (0, 0, 5). The split is this clean only while the two axes are perpendicular.
  const Vec3 vn = n * dot(velocity, n);
  const float sigma = dot(velocity, a);
  Vec3 vs = a * sigma;
  Vec3 vr = velocity - vn - vs;

  const float length = projectorMaxDistance - projectorBaseDistance;
  // Cleared before the tests below, so a step without a physics world or a usable ray reports no
  // contact.
  touching_ = false;
  PhysicsWorld* world = engine() ? engine()->findSystem<PhysicsWorld>() : nullptr;
  if (world && length > 0.0f && n != Vec3(0)) {
    world->raycastAll(hits_, position + n * projectorBaseDistance, n, length);
    // The aircraft's own colliders are not ground.
    const RaycastHit* ground = nullptr;
    for (const RaycastHit& h : hits_) {
      // Without a parent body nothing is skipped, and the first hit in the list counts as ground.
      if (parentRigidbody && h.rigidbody == parentRigidbody) continue;
      ground = &h;
      break;
    }
    touching_ = ground != nullptr;
    if (ground && parentRigidbody) {
      const float d = clamp01(ground->distance / length);
      if (debugVerbose) Log::info(self.name() + " BasicGears: separator 0-1 = " + formatShortDecimal(d));
      // At a quarter of the ray's length, exponent 1 gives k = 0.75. The default forces then push
      // 2.25 per kg, or 2250 N on a 1000 kg body.
      const float k = std::pow(1.0f - d, separatorForceExponent);
      const float mass = parentRigidbody->mass;
      Vec3 force(0);
      if (separatorForce)
        force -= n * (separatorMinForce + k * (separatorMaxForce - separatorMinForce)) *
                 std::pow(mass, separatorMassExponent);
      vr = shortened(vr, forwardFrictionMaxSpeed);
      if (sigma > sidewaysFrictionMaxSpeed) vs = a * sidewaysFrictionMaxSpeed;
      force -= vr * (forwardFrictionMinMultiplier + k * (forwardFrictionMaxMultiplier - forwardFrictionMinMultiplier)) *
               std::pow(mass, forwardFrictionMassExponent);
      force -= vs *
               (sidewaysFrictionMinMultiplier + k * (sidewaysFrictionMaxMultiplier - sidewaysFrictionMinMultiplier)) *
               std::pow(mass, sidewaysFrictionMassExponent);
      // The force acts at the node, so one off the centre of mass also turns the body.
      parentRigidbody->addForceAtPosition(force, position);
    }
  }

  if (activationPlaceHere) activationPlaceHere->setPosition(position + activationPlaceHereDelta);
  if (debug) debug->setPosition(position + a);
}

// The filter state is registered along with the settings, but start overwrites lastTime and
// lastPosition. The contact flag and hit buffer stay unregistered.
WH_REGISTER_COMPONENT(GSLandingGearAux, [](auto& t) {
  using G = GSLandingGearAux;
  t.field("activationCondition", &G::activationCondition);
  t.field("activationExclude", &G::activationExclude);
  t.field("activationPlaceHere", &G::activationPlaceHere);
  t.field("activationPlaceHereDelta", &G::activationPlaceHereDelta);
  t.field("parentRigidbody", &G::parentRigidbody);
  t.field("parentGAircraft", &G::parentGAircraft);
  t.field("debugVerbose", &G::debugVerbose);
  t.field("projectorLocalDirection", &G::projectorLocalDirection);
  t.field("projectorDistanceIsRelative", &G::projectorDistanceIsRelative);
  t.field("projectorDistanceScale", &G::projectorDistanceScale);
  t.field("projectorBaseDistance", &G::projectorBaseDistance);
  t.field("projectorMaxDistance", &G::projectorMaxDistance);
  t.field("separatorForce", &G::separatorForce);
  t.field("separatorMinForce", &G::separatorMinForce);
  t.field("separatorMaxForce", &G::separatorMaxForce);
  t.field("separatorForceExponent", &G::separatorForceExponent);
  t.field("separatorMassExponent", &G::separatorMassExponent);
  t.field("velocity", &G::velocity);
  t.field("velocityFilter", &G::velocityFilter);
  t.field("lastTime", &G::lastTime);
  t.field("lastPosition", &G::lastPosition);
  t.field("spinLocalDirection", &G::spinLocalDirection);
  t.field("forwardForce", &G::forwardForce);
  t.field("sidewaysForce", &G::sidewaysForce);
  t.field("forwardFrictionMinMultiplier", &G::forwardFrictionMinMultiplier);
  t.field("forwardFrictionMaxMultiplier", &G::forwardFrictionMaxMultiplier);
  t.field("forwardFrictionMassExponent", &G::forwardFrictionMassExponent);
  t.field("forwardFrictionMaxSpeed", &G::forwardFrictionMaxSpeed);
  t.field("sidewaysFrictionMinMultiplier", &G::sidewaysFrictionMinMultiplier);
  t.field("sidewaysFrictionMaxMultiplier", &G::sidewaysFrictionMaxMultiplier);
  t.field("sidewaysFrictionMassExponent", &G::sidewaysFrictionMassExponent);
  t.field("sidewaysFrictionMaxSpeed", &G::sidewaysFrictionMaxSpeed);
  t.field("gearsPivot", &G::gearsPivot);
  t.field("gearsTargetValue", &G::gearsTargetValue);
  t.field("gearsTargetValueThreshold", &G::gearsTargetValueThreshold);
  t.field("debug", &G::debug);
});

}  // namespace wh
