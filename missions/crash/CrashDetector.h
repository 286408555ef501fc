#pragma once
// CrashDetector: on the aircraft's node, beside its Aircraft. It decides two
// things from the aircraft's contacts with the world:
//
// Crash: a collision of any part of the aircraft's body (its colliders) sets
// the crash flag, however gentle (a wing tip, the belly, the tail), unless
// the collider that touched sits on a landing-gear node (GSLandingGearAux).
// Wheels and floats are rays, not colliders: a landing on them touches
// nothing and is no crash.
//
// On the ground (Aircraft's grounded flag): gear contact, defined as any
// wheel (WheelCollider) or float or skid ray (GSLandingGearAux) of the
// aircraft touching the ground in the last physics step, or a gear node's
// collider in contact. The flag stays set while any gear contact remains.
#include "engine/core/Component.h"

#include <vector>

namespace wh {

class Aircraft;
class GSLandingGearAux;
class WheelCollider;

class CrashDetector : public Component {
 public:
  Aircraft* _aircraft = nullptr;  ///< the Aircraft on the same node, found at start

  void start() override;
  void fixedUpdate() override;
  void onCollisionEnter(const Collision& collision) override;
  void onCollisionStay(const Collision& collision) override;

 private:
  /// The collider of the aircraft that touched first is on a landing-gear node.
  static bool gearContact(const Collision& collision);
  std::vector<WheelCollider*> wheels_;
  std::vector<GSLandingGearAux*> floats_;
  bool gearColliderTouched_ = false;  ///< since the last fixed step
};

}  // namespace wh
