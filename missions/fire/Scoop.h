#pragma once
// ScoopWaypoint: a stretch of water to skim, a low trigger volume lying on
// the surface (a BoxCollider a few metres tall, long along the node's forward
// axis). It is reached once an aircraft has been inside it, faster than
// _minSpeed, for _fillTime seconds in all: a pass too high, too slow or too
// short leaves the tank unfilled and the waypoint due. A crashed aircraft
// fills nothing. Reaching it fills the aircraft's WaterGun (Fill()); in a
// ConditionWaypoints it is also a waypoint of a course, and on its own (an
// active node in no course) a place to fill up as often as needed. Like a
// landing zone, the event is raised from the frame after the physics step
// that filled the tank.
#include "missions/waypoints/MissionWaypoint.h"

namespace wh {

class Aircraft;
class Rigidbody;

class ScoopWaypoint : public MissionWaypoint {
 public:
  float _minSpeed = 30.0f;  ///< m/s: slower, the scoop does not fill
  float _fillTime = 2.0f;   ///< s inside, fast enough, to fill the tank
  float _filled = 0.0f;     ///< s filled so far

  void update() override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 protected:
  void OnEnter(Collider& other) override;

 private:
  Aircraft* aircraft_ = nullptr;  ///< the aircraft inside, if any
  Rigidbody* body_ = nullptr;
  Aircraft* filler_ = nullptr;    ///< the aircraft whose tank is filled in the next frame
  bool full_ = false;             ///< filled in a physics step; raised in the next frame
};

}  // namespace wh
