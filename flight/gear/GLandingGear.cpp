/*
 * Each fixed step turns the aircraft's state into the wheel's brake torque, friction curves and
 * optional motor torque, then reads ground contact and rpm back from the wheel to place and spin
 * the visible nodes. The start step has to come first: it resolves the aircraft and collider and
 * stores the unfaded friction values and the suspension node's rest position. The working curves
 * are rescaled from those stored values every step, so the fade does not compound.
 */
#include "flight/gear/GLandingGear.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/pivots/GPivot.h"

#include <cmath>

namespace wh {

void GLandingGear::start() {
  // References that are already set are kept; the lookups only fill in null ones.
  if (!gAircraft) gAircraft = GAircraft::findGAircraft(node(), 29);
  if (!wheelcollider) wheelcollider = node()->getComponent<WheelCollider>();
  if (wheelcollider) {
    // The whole curves are copied, so the members that the fade does not change go back to the
    // wheel as they were.
    forwardFriction = wheelcollider->forwardFriction;
    sidewaysFriction = wheelcollider->sidewaysFriction;
    forwardFrictionExtremumValue = forwardFriction.extremumValue;
    forwardFrictionAsymptoteValue = forwardFriction.asymptoteValue;
    sidewaysFrictionExtremumValue = sidewaysFriction.extremumValue;
    sidewaysFrictionAsymptoteValue = sidewaysFriction.asymptoteValue;
  }
  if (visibleWheelSuspension) visibleWheelInitialPositionRelative = visibleWheelSuspension->localPosition();
}

void GLandingGear::fixedUpdate() {
  WheelCollider* wheel = wheelcollider;
  if (!wheel) return;

  if (const GAircraft* a = gAircraft) {
    const float speed = a->speed;
    const bool parkingSpeed = enabledParkAutoBrake && speed < parkAutoBrakeSpeedThreshold;
    float b;
    // The order of the branches is the priority: a crash beats the forced parking brake, which
    // beats the brake input. With the defaults, full brake input at speed 1 therefore asks for 25,
    // not 1000.
    if (a->isCrashed) {
      b = std::fabs(brakeBrokenForce);
    } else if (parkAutoBrakeSpeedThresholdForce && parkingSpeed) {
      b = std::fabs(parkAutoBrakeForce);
    } else if (std::fabs(a->inputBrakes_output) > 0.1f) {
      // An exponent of 0 makes the power 1, so brakeForceHighSpeed then applies unchanged at any
      // speed above the threshold.
      const float full = speed > brakeForceHighSpeedThreshold
                             ? std::fabs(brakeForceHighSpeed * std::pow(speed, brakeForceHighSpeedExponent))
                             : std::fabs(brakeForce);
      // The input keeps its sign here, so an input below −0.1 makes b negative and pulls the
      // filtered value down.
      b = full * a->inputBrakes_output;
    } else {
      b = parkingSpeed ? std::fabs(parkAutoBrakeForce) : brakeResidualForce;
    }
    brakeForce_unfiltered = b;
    // Exponential smoothing: from 0 with weight 0.25 and b = 1000, successive steps give 250,
    // 437.5 and 578.125. A weight of 1 passes b straight through.
    brakeForce_filtered = brakeForce_filtered * (1.0f - brakeForce_filter) + brakeForce_filter * b;
    // The clamp covers only what the wheel receives; the filter state itself may stay negative.
    wheel->brakeTorque = std::max(0.0f, brakeForce_filtered);

    const float e = a->isCrashed ? -10.0f : -speed;
    // With the defaults, speed 60 gives 2^(−2) = 0.25, so a base value of 20000 becomes 5000. A
    // crashed aircraft gets 2^(−1/3), about 0.79, whatever its speed.
    const float factor = frictionExponentDivisorCoefficient != 0.0f
                             ? std::pow(frictionExponentBaseCoefficient, e / frictionExponentDivisorCoefficient)
                             : 1.0f;
    forwardFriction.extremumValue = forwardFrictionExtremumValue * factor;
    forwardFriction.asymptoteValue = forwardFrictionAsymptoteValue * factor;
    sidewaysFriction.extremumValue = sidewaysFrictionExtremumValue * factor;
    sidewaysFriction.asymptoteValue = sidewaysFrictionAsymptoteValue * factor;
    wheel->forwardFriction = forwardFriction;
    wheel->sidewaysFriction = sidewaysFriction;

    if (enableTorque) {
      // The motor torque is written only here, so with enableTorque off the wheel keeps whatever
      // value it had.
      const float source = torqueUsePivot == "throttle" ? a->inputThrottle_output : GPivot::getAnyPivot(torqueUsePivot);
      wheel->motorTorque = source * torqueUsePivotMultiplier;
    }
  }

  const bool grounded = wheel->getGroundHit(hit);
  if (visibleWheelSuspension) {
    Node& n = *node();
    if (grounded) {
      hitPosition = hit.point;
    } else {
      const float scale = std::fabs(n.lossyScale().y);
      // Without contact the suspension hangs fully extended below the wheel centre. A suspension
      // distance of 0.3, a radius of 0.4 and a y scale of 2 put the point 1.4 world units down.
      hitPosition = n.transformPoint(wheel->center) - n.up() * ((wheel->suspensionDistance + wheel->radius) * scale);
    }
    visibleWheelSuspension->setPosition(hitPosition);
    // The world position is set first and read back as a local one, so that only its y is kept.
    // Restoring x and z limits the travel to the parent's y axis, even when the contact point lies
    // off to the side.
    const Vec3 moved = visibleWheelSuspension->localPosition();
    visibleWheelSuspension->setLocalPosition(
        Vec3(visibleWheelInitialPositionRelative.x, moved.y, visibleWheelInitialPositionRelative.z));
  }

  if (visibleWheelRotating && visibleWheelRotatingAxis != GLandingGearRotatingAxis::none) {
    // A fixed turn per fixed step for a given rpm, whatever the step length.
    const float radians = wheel->rpm() / 60.0f / kPi * 0.25f;
    // The axis none was ruled out above, so the remaining case is forward.
    const Vec3 axis = visibleWheelRotatingAxis == GLandingGearRotatingAxis::right ? kVecRight
                      : visibleWheelRotatingAxis == GLandingGearRotatingAxis::up  ? kVecUp
                                                                                   : kVecForward;
    // Multiplying on the right turns the node about its own axis, on top of its present rotation.
    // At 600 rpm the step is 10 / π × 0.25, about 0.796 radians or 45.6 degrees.
    visibleWheelRotating->setLocalRotation(visibleWheelRotating->localRotation() * angleAxis(radians * kRad2Deg, axis));
  }
}

namespace {
// A template, because the registration lambda takes its builder as auto. The quoted names are
// independent of the member names, so renaming a member must leave its string alone for existing
// scene files to match.
template <typename Builder>
void registerGear(Builder& t) {
  using G = GLandingGear;
  t.field("gAircraft", &G::gAircraft);
  t.field("wheelcollider", &G::wheelcollider);
  t.field("brakeForce_filtered", &G::brakeForce_filtered);
  t.field("brakeForce_unfiltered", &G::brakeForce_unfiltered);
  t.field("brakeForce_filter", &G::brakeForce_filter);
  t.field("brakeForce", &G::brakeForce);
  t.field("brakeForceHighSpeed", &G::brakeForceHighSpeed);
  t.field("brakeForceHighSpeedThreshold", &G::brakeForceHighSpeedThreshold);
  t.field("brakeForceHighSpeedExponent", &G::brakeForceHighSpeedExponent);
  t.field("enabledParkAutoBrake", &G::enabledParkAutoBrake);
  t.field("parkAutoBrakeSpeedThreshold", &G::parkAutoBrakeSpeedThreshold);
  t.field("parkAutoBrakeSpeedThresholdForce", &G::parkAutoBrakeSpeedThresholdForce);
  t.field("parkAutoBrakeForce", &G::parkAutoBrakeForce);
  t.field("brakeResidualForce", &G::brakeResidualForce);
  t.field("brakeBrokenForce", &G::brakeBrokenForce);
  t.field("frictionExponentBaseCoefficient", &G::frictionExponentBaseCoefficient);
  t.field("frictionExponentDivisorCoefficient", &G::frictionExponentDivisorCoefficient);
  t.field("forwardFrictionExtremumValue", &G::forwardFrictionExtremumValue);
  t.field("forwardFrictionAsymptoteValue", &G::forwardFrictionAsymptoteValue);
  t.field("sidewaysFrictionExtremumValue", &G::sidewaysFrictionExtremumValue);
  t.field("sidewaysFrictionAsymptoteValue", &G::sidewaysFrictionAsymptoteValue);
  t.field("visibleWheelRotating", &G::visibleWheelRotating);
  t.field("visibleWheelRotatingAxis", &G::visibleWheelRotatingAxis);
  t.field("visibleWheelRotatingRpmMultiplier", &G::visibleWheelRotatingRpmMultiplier);
  t.field("visibleWheelSuspension", &G::visibleWheelSuspension);
  t.field("enableTorque", &G::enableTorque);
  t.field("torqueUsePivot", &G::torqueUsePivot);
  t.field("torqueUsePivotMultiplier", &G::torqueUsePivotMultiplier);
  t.field("visibleWheelInitialPositionRelative", &G::visibleWheelInitialPositionRelative);
  t.field("hitPosition", &G::hitPosition);
}
}  // namespace

WH_REGISTER_COMPONENT(GLandingGear, [](auto& t) { registerGear(t); });
// Lets the name GSWheelAux stand for this same component.
WH_REGISTER_ALIAS("GSWheelAux", "GLandingGear")

}  // namespace wh
