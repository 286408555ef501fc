#include "ads/placement/ShowAdOnLoad.h"

#include "ads/placement/AdsHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

bool ShowAdOnLoad::ShowAd() {
  if (Engine* e = engine()) _startTime = static_cast<float>(e->time().realtimeSinceStartup);
  // No video network on this platform; the rotation has said so once.
  return false;
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(ShowAdOnLoad, [](auto& t) {
  t.field("zoneID", &ShowAdOnLoad::zoneID)
      .field("useTimeout", &ShowAdOnLoad::useTimeout)
      .field("timeoutDuration", &ShowAdOnLoad::timeoutDuration)
      .field("yieldTime", &ShowAdOnLoad::yieldTime);
})
