/*
 * Adds up the time an aircraft skims inside the volume and turns a full count into a filled gun
 * and a reached waypoint. The physics callbacks track the aircraft and count; update() then resets
 * the state and reports.
 */
#include "missions/fire/Scoop.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "missions/core/MissionScene.h"
#include "missions/fire/Water.h"
#include "player/aircraft/Aircraft.h"

namespace wh {

void ScoopWaypoint::OnEnter(Collider& other) {
  Aircraft* a = aircraftOf(other);
  if (!a) return;
  // Without a Rigidbody there is no speed to test, so such an aircraft is not tracked. Both
  // pointers are set and cleared together.
  if (Rigidbody* body = a->node()->getComponent<Rigidbody>()) {
    aircraft_ = a;
    body_ = body;
  }
}

void ScoopWaypoint::onTriggerExit(Collider& other) {
  // _filled is kept, so passes add up: 1.5 s and later 0.5 s reach the default 2 s.
  if (aircraft_ && aircraftOf(other) == aircraft_) aircraft_ = nullptr, body_ = nullptr;
}

void ScoopWaypoint::onTriggerStay(Collider& other) {
  if (!body_ || full_ || aircraftOf(other) != aircraft_) return;
  if (aircraft_->IsCrashed()) return;
  if (sqrMagnitude(body_->velocity()) < _minSpeed * _minSpeed) return;
  // One stay per collider and step: the aircraft's several colliders each count the step once.
  if (&other != aircraft_->node()->getComponent<Collider>()) return;
  _filled += engine()->time().fixedDeltaTime;
  // filler_ is held apart from aircraft_, which an exit before the next update() would clear.
  if (_filled >= _fillTime) full_ = true, filler_ = aircraft_;
}

void ScoopWaypoint::update() {
  if (!full_) return;
  full_ = false;
  _filled = 0;
  if (filler_)
    if (WaterGun* gun = filler_->node()->getComponentInChildren<WaterGun>()) gun->Fill();
  filler_ = nullptr;
  // The aircraft has to enter again before a new fill is counted.
  aircraft_ = nullptr, body_ = nullptr;
  Reached();
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(ScoopWaypoint, [](auto& t) {
  t.base("MissionWaypoint");
  t.field("_minSpeed", &ScoopWaypoint::_minSpeed);
  t.field("_fillTime", &ScoopWaypoint::_fillTime);
})
