#pragma once
// Another name for GLandingGear, so scenes may use either.
#include "flight/gear/GLandingGear.h"

namespace wh {

class GSWheelAux : public GLandingGear {};

}  // namespace wh
