#pragma once
// LandWaypoint: a landing zone. Entering it remembers the aircraft; it is
// reached once that aircraft, still inside, is slower than _speedThreshold
// (strictly: 4.9 m/s counts, 5 m/s does not). A crashed aircraft does not
// complete a landing, however still its wreck lies. The event is raised from
// the frame after the physics step that saw it, never from the step itself.
#include "missions/waypoints/MissionWaypoint.h"

namespace wh {

class Aircraft;
class Rigidbody;

class LandWaypoint : public MissionWaypoint {
 public:
  float _speedThreshold = 5.0f;     ///< m/s
  float _sqrSpeedThreshold = 25.0f; ///< (m/s)², _speedThreshold² from start
  Rigidbody* _rigidbody = nullptr;  ///< body of the aircraft that entered, until it is slow enough
  bool _pleaseDontCrash = false;    ///< reached in a physics step; raised in the next frame

  void start() override;
  void update() override;
  void onTriggerStay(Collider& other) override;

 protected:
  void OnEnter(Collider& other) override;

 private:
  Aircraft* aircraft_ = nullptr;  ///< the game side of _rigidbody, for its crash flag
};

}  // namespace wh
