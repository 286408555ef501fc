#include "missions/waypoints/LandWaypoint.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "missions/core/MissionScene.h"
#include "player/aircraft/Aircraft.h"

namespace wh {

void LandWaypoint::start() { _sqrSpeedThreshold = _speedThreshold * _speedThreshold; }

void LandWaypoint::OnEnter(Collider& other) {
  Aircraft* a = aircraftOf(other);
  if (!a) return;
  if (Rigidbody* body = a->node()->getComponent<Rigidbody>()) {
    _rigidbody = body;
    aircraft_ = a;
  }
}

void LandWaypoint::onTriggerStay(Collider&) {
  if (!_rigidbody) return;
  if (aircraft_ && aircraft_->IsCrashed()) return;
  if (sqrMagnitude(_rigidbody->velocity()) < _sqrSpeedThreshold) {
    _rigidbody = nullptr;
    aircraft_ = nullptr;
    _pleaseDontCrash = true;
  }
}

void LandWaypoint::update() {
  if (!_pleaseDontCrash) return;
  _pleaseDontCrash = false;
  Reached();
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(LandWaypoint, [](auto& t) {
  t.base("MissionWaypoint");
  t.field("_speedThreshold", &LandWaypoint::_speedThreshold);
})
