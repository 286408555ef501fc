#pragma once
// GCenter: marks the node whose position becomes the aircraft's centre of mass
// (as does a node named with "_center_"). A later centre node overrides an earlier one.
#include "engine/core/Component.h"

namespace wh {

class GCenter : public Component {};

}  // namespace wh
