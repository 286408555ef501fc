#pragma once
// BrakeController: a ground brake that acts only near the ground. Every fixed
// step (with a rigid body on the node):
//   1. if the previous step allowed braking, the body's linear drag becomes
//      `_brakeInput` (1 1/s while the brake is held, 0 when released);
//   2. a ray straight down (world) from the node's position, of unlimited
//      length, decides the permission for the next step: allowed when the
//      first thing below lies closer than `_distanceThreshold`; unchanged when
//      nothing is hit. The aircraft's own colliders (its gear, its fuselage)
//      are not ground: the query passes over the node's own rigid body, so it
//      stops at the first hit that is not the aircraft.
// With `_debugging` a cyan line shows the ray to its hit (a LineRenderer child
// "BrakeController ray", made when first needed).
//
// Airbrake writes the same drag: this component goes after it on the node.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace wh {

class LineRenderer;
class Rigidbody;

class BrakeController : public Component {
 public:
  bool _debugging = false;
  float _distanceThreshold = 8.0f;  ///< m (world units) to the ground below which braking is allowed
  bool _isAllowedToBrake = false;
  float _brakeInput = 0.0f;         ///< 0 released .. 1 held; the drag while braking is allowed, 1/s
  Rigidbody* _rigidbody = nullptr;  ///< on the same node, found at start

  bool IsBraking() const { return _brakeInput == 1.0f; }
  bool IsAllowedToBrake() const { return _isAllowedToBrake; }
  void SetBrakeInput(float input) { _brakeInput = input; }
  void SetAllowedToBrake(bool allowed) { _isAllowedToBrake = allowed; }

  void start() override;
  void fixedUpdate() override;

 private:
  void drawRay(const Vec3& from, const Vec3& to);
  LineRenderer* debugLine_ = nullptr;
};

}  // namespace wh
