/*
 * Registers a blip's position and mark ID; its fade state stays unregistered.
 */
#include "player/hud/Blip.h"

#include "engine/core/TypeRegistry.h"

namespace wh {

WH_REGISTER_COMPONENT(Blip, [](auto& t) {
  t.field("WorldPosition", &Blip::WorldPosition);
  t.field("MarkID", &Blip::MarkID);
});

}  // namespace wh
