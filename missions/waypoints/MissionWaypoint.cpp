#include "missions/waypoints/MissionWaypoint.h"

#include "engine/core/TypeRegistry.h"
#include "missions/core/MissionScene.h"

namespace wh {

void MissionWaypoint::OnEnter(Collider& other) {
  if (aircraftOf(other)) Reached();
}

void MissionWaypoint::Reached() {
  RaiseEvent();
  playNotification(engine(), "NotificationWaypoint");
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(MissionWaypoint, [](auto&) {})
