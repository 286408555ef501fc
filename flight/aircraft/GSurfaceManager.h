#pragma once
// Another name for GAircraft, so scenes may use either.
#include "flight/aircraft/GAircraft.h"

namespace wh {

class GSurfaceManager : public GAircraft {};

}  // namespace wh
