#pragma once
// Another name for GCenter, so scenes may use either; discovery treats it as a GCenter.
#include "flight/aircraft/GCenter.h"

namespace wh {

class GSurfaceCenter : public GCenter {};

}  // namespace wh
