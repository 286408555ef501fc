#include "engine/core/TimeSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void TimeSettings::awake() {
  Engine* e = engine();
  if (!e) return;
  if (!(fixedDeltaTime > 0.0005f && fixedDeltaTime <= 0.1f)) {
    Log::error("TimeSettings on \"" + node()->path() + "\": fixedDeltaTime must lie in 0.0005..0.1 s; kept " +
               std::to_string(e->time().fixedDeltaTime));
    return;
  }
  e->time().fixedDeltaTime = fixedDeltaTime;
  if (maximumDeltaTime >= fixedDeltaTime) e->time().maximumDeltaTime = maximumDeltaTime;
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(TimeSettings, [](auto& t) {
  t.field("fixedDeltaTime", &TimeSettings::fixedDeltaTime);
  t.field("maximumDeltaTime", &TimeSettings::maximumDeltaTime);
})
