#include "missions/waypoints/TimerStarter.h"

#include "engine/core/TypeRegistry.h"
#include "missions/core/MissionScene.h"

namespace wh {

void TimerStarter::onTriggerEnter(Collider& other) {
  if (!aircraftOf(other)) return;
  passed_ = true;
  StartReached();
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(TimerStarter, [](auto&) {})
