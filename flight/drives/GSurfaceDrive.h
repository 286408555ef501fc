#pragma once
// Another name for GDrive, so scenes may use either; discovery treats it as a GDrive.
#include "flight/drives/GDrive.h"

namespace wh {

class GSurfaceDrive : public GDrive {};

}  // namespace wh
