#include "flight/drives/GBasicRotor.h"

#include "flight/drives/LabeledSurfaceDriveDesc.h"

namespace wh {

// The basic rotor model is not built yet: such a record keeps its engine speed
// and applies no force.
void GBasicRotor::step(GAircraft&, LabeledSurfaceDriveDesc&, Node&, const Vec3&, float, float) {}

}  // namespace wh
