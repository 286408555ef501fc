#pragma once
// MissionWaypoint: a checkpoint or ring, a trigger volume in the world (a
// BoxCollider or SphereCollider with isTrigger on its node). When an aircraft
// enters it, it raises WaypointReached and plays "NotificationWaypoint".
// ConditionWaypoints keeps only the due waypoint's node active, so what is
// drawn below the node (the ring and its beacon) shows only while it is due.
//
// Example: { "name": "Ring 1", "active": false, "components": [
//   { "type": "BoxCollider", "isTrigger": true, "size": [24, 24, 6] },
//   { "type": "MissionWaypoint" } ], "children": [ { "include": "Ring.json" } ] }
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace wh {

class MissionWaypoint : public Component {
 public:
  Event<> WaypointReached;

  /// Raises WaypointReached now.
  void RaiseEvent() { WaypointReached(); }

  void onTriggerEnter(Collider& other) override { OnEnter(other); }

 protected:
  /// What entering does; a landing zone waits for the aircraft to slow down instead.
  virtual void OnEnter(Collider& other);
  /// Raises the event and plays the notification.
  void Reached();
};

}  // namespace wh
