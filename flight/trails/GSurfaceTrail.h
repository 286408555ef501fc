#pragma once
// Another name for GTrail, so scenes may use either; discovery treats it as a GTrail.
#include "flight/trails/GTrail.h"

namespace wh {

class GSurfaceTrail : public GTrail {};

}  // namespace wh
