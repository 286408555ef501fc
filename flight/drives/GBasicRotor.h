#pragma once
// The basic (simplified helicopter) rotor of drive records of type
// rotor_basic: called by the drive stage in its engine-speed phase, once per
// fixed step and record; it sets drive_rpm and applies its own forces.
#include "engine/core/Math.h"

namespace wh {

class GAircraft;
class Node;
struct LabeledSurfaceDriveDesc;

struct GBasicRotor {
  /// `airVelocity`: the drive's air velocity of this step (m/s, zero in
  /// teleport steps); `forwardCyclic`, `sideCyclic`: the drive's cyclic inputs.
  static void step(GAircraft& aircraft, LabeledSurfaceDriveDesc& drive, Node& driveNode, const Vec3& airVelocity,
                   float forwardCyclic, float sideCyclic);
};

}  // namespace wh
