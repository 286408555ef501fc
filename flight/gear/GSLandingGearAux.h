#pragma once
// GSLandingGearAux: a wheel-less skid or float. Each fixed step it casts a
// ray from the node along projectorLocalDirection (n, world), starting
// projectorBaseDistance from the node and ending projectorMaxDistance from it;
// while the ray touches something other than its own aircraft it pushes the
// aircraft away from the ground and damps the gear point's motion:
//
//   d = hit distance / (max − base) in 0..1, k = (1 − d)^separatorForceExponent
//   F = −n × (separatorMinForce + k (separatorMaxForce − separatorMinForce)) × mass^separatorMassExponent
//       − v_r × (forwardFrictionMin… + k (…Max… − …Min…)) × mass^forwardFrictionMassExponent
//       − v_s × (sidewaysFrictionMin… + k (…Max… − …Min…)) × mass^sidewaysFrictionMassExponent   [N]
//
// applied at the node, where the gear point's filtered velocity is split into
// its part along n, its side part v_s along spinLocalDirection (signed side
// speed σ) and the residual v_r. |v_r| is cut to forwardFrictionMaxSpeed; v_s
// only when σ itself exceeds sidewaysFrictionMaxSpeed (a negative side speed
// is never cut). So separatorMaxForce is the push per kg at the ray's start,
// separatorMinForce at its end.
//
// Distances are world units; with projectorDistanceIsRelative they are scaled
// at start by the mean of the node's world scale. activationCondition never
// switches the node off at start; activationExclude (the alternative gear) is
// switched off otherwise. Without a rigid body no force is applied, but the
// log lines and marker nodes still work. With debugVerbose it logs
// "gearsdown = …; gears = …; gaircraft = …;" and, while touching,
// "<node> BasicGears: separator 0-1 = <d>" every step.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

#include <string>
#include <vector>

namespace wh {

class GAircraft;
class Node;
class Rigidbody;

class GSLandingGearAux : public Component {
 public:
  enum class TActivationCondition : int { never = 0, ifEngine5 = 1, always = 2 };

  TActivationCondition activationCondition = TActivationCondition::ifEngine5;
  Node* activationExclude = nullptr;    ///< switched off while this gear is active
  Node* activationPlaceHere = nullptr;  ///< moved to this gear's position each step
  Vec3 activationPlaceHereDelta{0};     ///< world units, added to that position
  Rigidbody* parentRigidbody = nullptr; ///< nearest on this node or an ancestor, found at start
  GAircraft* parentGAircraft = nullptr; ///< nearest on this node or an ancestor, found at start
  bool debugVerbose = true;             ///< log lines every step
  Vec3 projectorLocalDirection{0, -1, 0};  ///< ray direction, local
  bool projectorDistanceIsRelative = true; ///< scale the ray distances by the node's world scale
  float projectorDistanceScale = 1.0f;     ///< that scale: mean of the three world scale components
  float projectorBaseDistance = 1.0f / 3.0f;  ///< world units from the node to the ray start
  float projectorMaxDistance = 2.0f / 3.0f;   ///< world units from the node to the ray end
  bool separatorForce = true;            ///< apply the push-off force
  float separatorMinForce = 0.0f;        ///< N per kg at the far end of the ray
  float separatorMaxForce = 3.0f;        ///< N per kg at the near end
  float separatorForceExponent = 1.0f;
  float separatorMassExponent = 1.0f;
  Vec3 velocity{0};           ///< world units/s, filtered velocity of the gear point
  float velocityFilter = 0.3f;  ///< weight per step
  float lastTime = 0.0f;      ///< s, game time of the previous sample
  Vec3 lastPosition{0};       ///< world, previous sample
  Vec3 spinLocalDirection{1, 0, 0};  ///< local axis of free rolling (the sideways axis)
  bool forwardForce = false;   ///< stored
  bool sidewaysForce = false;  ///< stored
  float forwardFrictionMinMultiplier = 0.0f;  ///< N·s/m per kg against the residual velocity
  float forwardFrictionMaxMultiplier = 0.0f;
  float forwardFrictionMassExponent = 1.0f;
  float forwardFrictionMaxSpeed = 1.0f;       ///< world units/s
  float sidewaysFrictionMinMultiplier = 1.0f; ///< N·s/m per kg along the spin axis
  float sidewaysFrictionMaxMultiplier = 1.0f;
  float sidewaysFrictionMassExponent = 1.0f;
  float sidewaysFrictionMaxSpeed = 1.0f;      ///< world units/s
  std::string gearsPivot = "gears";  ///< channel telling whether the gears are down (logged only)
  float gearsTargetValue = 1.0f;     ///< channel value meaning down
  float gearsTargetValueThreshold = 0.1f;
  Node* debug = nullptr;  ///< marker moved to the gear position plus the spin axis

  void start() override;
  void fixedUpdate() override;
  /// True when the last step's ray touched something other than its own aircraft.
  bool touching() const { return touching_; }

 private:
  std::vector<RaycastHit> hits_;  ///< reused ray-cast results
  bool touching_ = false;
};

}  // namespace wh

WH_ENUM_NAMES(wh::GSLandingGearAux::TActivationCondition,
              {{wh::GSLandingGearAux::TActivationCondition::never, "never"},
               {wh::GSLandingGearAux::TActivationCondition::ifEngine5, "ifEngine5"},
               {wh::GSLandingGearAux::TActivationCondition::always, "always"}})
