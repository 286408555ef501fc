#pragma once
// GSRotorBreakAux: a rotor that crashes its aircraft when it strikes
// something while turning fast. On a collision, once the real time is past
// the aircraft's ignoreCrashUntil and the named value `checkPivotId` + ".rpm"
// is at least `checkRpmThreshold` (rpm), the aircraft's isCrashed is set and
// a line names both colliders' nodes.
//
// The rotor's collider stays on its node at its start local position. A
// rotor node with a rigid body of its own is made kinematic at start, so it
// rides along with the aircraft and the physics never has to be fought by
// putting it back every step.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace wh {

class GAircraft;

class GSRotorBreakAux : public Component {
 public:
  Vec3 startLocalPosition{0};     ///< world units, parent space
  GAircraft* parentGAircraft = nullptr;
  std::string checkPivotId = "drive1";
  float checkRpmThreshold = 200.0f;  ///< rpm
  bool debugMessagesEnabled = false;  ///< not used

  void start() override;
  void onCollisionEnter(const Collision& collision) override;
};

}  // namespace wh
