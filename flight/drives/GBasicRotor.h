#pragma once
// The basic (simplified helicopter) rotor of drive records of type
// rotor_basic: called by the drive stage in its engine-speed phase, once per
// fixed step and record; it sets drive_rpm and applies its own forces.
//
// Instead of blades it makes five control forces (collective, pitch, roll,
// yaw, vertical damper) in N, filters each in the aircraft's
// engine_force_…_filtered, spreads them over four lift points of the disc
// (front, rear, left, right, each at basicRotorBladeForcePoint × bladeLength
// from the node) and a side force at the tail, and adds the overspeed upsets
// that grow with forward air speed. Speeds are world units/s divided by
// globalSimulationScale, as the drive stage hands them over.
#include "engine/core/Math.h"

namespace wh {

class GAircraft;
class Node;
struct GDriveSettings;
struct LabeledSurfaceDriveDesc;

struct GBasicRotor {
  /// `airVelocity`: the drive's air velocity of this step (m/s, zero in
  /// teleport steps); `forwardCyclic`, `sideCyclic`: the drive's cyclic inputs
  /// (0.5 neutral).
  static void step(GAircraft& aircraft, LabeledSurfaceDriveDesc& drive, Node& driveNode, const Vec3& airVelocity,
                   float forwardCyclic, float sideCyclic);

  /// Ground factor (≥ 1) of a rotor at world height `nodeHeight`: above 1 only
  /// with the helicoptersoft ground effect while the probed ground is near.
  static float groundFactor(const GAircraft& aircraft, float nodeHeight);
  /// Translational lift factor T for in-plane air speed `inPlaneSpeed` (m/s):
  /// basicRotorVelocityFactor^(−basicRotorProjectedVelocityFactor / speed),
  /// 0 at rest (the power's limit there for a factor above 1, and a plain 0 for
  /// any other factor, which would otherwise grow without bound as speed falls).
  static float translationalFactor(const GDriveSettings& drive, float inPlaneSpeed);
  /// The three overspeed factors E at filtered forward air speed `forwardSpeed`
  /// (m/s); the AtSpeed settings must already be floored at 0.1.
  static float overspeedPitch(const GDriveSettings& drive, float forwardSpeed);
  static float overspeedRoll(const GDriveSettings& drive, float forwardSpeed);
  static float overspeedYaw(const GDriveSettings& drive, float forwardSpeed);
};

}  // namespace wh
