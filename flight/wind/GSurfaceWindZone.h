#pragma once
// Another name for GWindBasic, so scenes may use either; same defaults.
#include "flight/wind/GWindBasic.h"

namespace wh {

class GSurfaceWindZone : public GWindBasic {};

}  // namespace wh
