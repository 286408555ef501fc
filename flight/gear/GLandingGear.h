#pragma once
// GLandingGear: sits on a node with a WheelCollider (engine/physics) below an
// aircraft and turns the aircraft's brake channel, speed and crash state into
// the wheel's brake torque and tyre grip every fixed step; it can also drive
// the wheel with a motor torque and move and spin a visible wheel.
//
// Brake torque wanted in a step (N·m), speed = the aircraft's `speed`:
//   crashed                                          → |brakeBrokenForce|
//   parking brake forced (…ThresholdForce and enabledParkAutoBrake) and
//   speed < parkAutoBrakeSpeedThreshold              → |parkAutoBrakeForce|
//   |inputBrakes_output| > 0.1                       → (speed > brakeForceHighSpeedThreshold
//        ? |brakeForceHighSpeed × speed^brakeForceHighSpeedExponent| : |brakeForce|) × inputBrakes_output
//   otherwise: parking brake below the threshold (if enabled), else brakeResidualForce.
// It is filtered with weight brakeForce_filter per step (brakeForce_filtered)
// and never given to the wheel below zero.
//
// Friction fade: the extremum and asymptote values of both tyre curves are
// the base values (the collider's own, taken at start) times
// frictionExponentBaseCoefficient^(−speed / frictionExponentDivisorCoefficient)
// (−10 in place of −speed while crashed): with the defaults the grip halves
// every 30 world units/s. A divisor of 0 means no fade.
//
// Without a WheelCollider it does nothing; without an aircraft (searched on
// the own node and up to 29 levels above) it only animates the visible wheel.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/physics/WheelCollider.h"

#include <string>

namespace wh {

class GAircraft;
class Node;

enum class GLandingGearRotatingAxis : int { none = 0, right = 1, up = 2, forward = 3 };

class GLandingGear : public Component {
 public:
  GAircraft* gAircraft = nullptr;          ///< found at start
  WheelCollider* wheelcollider = nullptr;  ///< the collider on the same node, found at start
  float brakeForce_filtered = 0.0f;    ///< N·m, brake torque applied last step
  float brakeForce_unfiltered = 0.0f;  ///< N·m, brake torque wanted this step
  float brakeForce_filter = 0.25f;     ///< weight per step
  float brakeForce = 1000.0f;          ///< N·m at full brake input
  float brakeForceHighSpeed = 1000.0f; ///< N·m factor above the high-speed threshold
  float brakeForceHighSpeedThreshold = 999.0f;  ///< world units/s
  float brakeForceHighSpeedExponent = 0.0f;
  bool enabledParkAutoBrake = true;            ///< brake automatically when nearly stopped
  float parkAutoBrakeSpeedThreshold = 2.0f;    ///< world units/s
  bool parkAutoBrakeSpeedThresholdForce = true;  ///< the parking brake overrides the brake input
  float parkAutoBrakeForce = 25.0f;            ///< N·m
  float brakeResidualForce = 1.0f;             ///< N·m when no brake acts
  float brakeBrokenForce = 100000.0f;          ///< N·m while the aircraft is crashed
  float frictionExponentBaseCoefficient = 2.0f;
  float frictionExponentDivisorCoefficient = 30.0f;  ///< world units/s per fade step
  float forwardFrictionExtremumValue = 20000.0f;  ///< base values; replaced at start by the collider's
  float forwardFrictionAsymptoteValue = 10000.0f;
  float sidewaysFrictionExtremumValue = 20000.0f;
  float sidewaysFrictionAsymptoteValue = 10000.0f;
  WheelFrictionCurve forwardFriction;   ///< copied at start, written to the wheel each step
  WheelFrictionCurve sidewaysFriction;
  Node* visibleWheelRotating = nullptr;  ///< visible wheel to spin
  GLandingGearRotatingAxis visibleWheelRotatingAxis = GLandingGearRotatingAxis::none;  ///< its local spin axis
  float visibleWheelRotatingRpmMultiplier = 1.0f;  ///< stored
  Node* visibleWheelSuspension = nullptr;  ///< visible strut or wheel that follows the suspension
  bool enableTorque = false;               ///< drive the wheel with a motor torque
  std::string torqueUsePivot = "throttle"; ///< "throttle" (the channel) or a named value
  float torqueUsePivotMultiplier = 10.0f;  ///< N·m per unit of the source
  Vec3 visibleWheelInitialPositionRelative{0};  ///< local position of the visible suspension at start
  WheelHit hit;            ///< ground contact of this step
  Vec3 hitPosition{0};     ///< world point that places the visible suspension

  void start() override;
  void fixedUpdate() override;
};

}  // namespace wh

WH_ENUM_NAMES(wh::GLandingGearRotatingAxis, {{wh::GLandingGearRotatingAxis::none, "none"},
                                             {wh::GLandingGearRotatingAxis::right, "right"},
                                             {wh::GLandingGearRotatingAxis::up, "up"},
                                             {wh::GLandingGearRotatingAxis::forward, "forward"}})
