// Stages of the fixed step that land with their own models. Each is called in
// its place by GAircraft::fixedUpdate; until its model lands it does nothing.
#include "flight/aircraft/GAircraft.h"

#include "engine/core/Node.h"

namespace wh {

// Trails: sampling, drift and drawing of every trail line.
void GAircraft::ProcessTrails() {}

}  // namespace wh
