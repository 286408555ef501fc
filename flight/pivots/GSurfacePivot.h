#pragma once
// Another name for GPivot, so scenes may use either; discovery treats it as a GPivot.
#include "flight/pivots/GPivot.h"

namespace wh {

class GSurfacePivot : public GPivot {};

}  // namespace wh
