#pragma once
// Blade-element force models of the drive types propeller, rotor and
// tailrotor, called by the drive stage (GAircraft::ProcessDrives) once per
// fixed step and drive, after the engine-speed update and before the shaft.
//
// Shared idea: blade mid-point speed v_b = drive_rpm × bladeLength × π/60
// (m/s); the blade angle turns it into an axial speed v_n = v_b × sin(angle);
// force = O × v², with O = cos(bladeAnglePitch) × S × bladeShapeCoefficient ×
// kdrag × bladeNumber and blade area S = bladeLength × (bladeWidthMin +
// bladeWidthMax) / 2. kdrag is the previous lift-and-drag pass's value.
// The scratch values go to the aircraft's prop_… fields.
//
// Propeller: v_d = v_n − u while the advance speed u (air velocity along the
// aircraft's forward axis) is below v_n, else v_n; drive_output = O × v_d²,
// bladeWashSpeed = v_d.
// Rotor: collective and cyclic set four blade angles (front, back, left,
// right); drive_output = O × v × |v| at the mean angle, then an autorotation
// update of drive_rpm; rotorForces applies a quarter of O × v_p × |v_p| at
// each point (± forward, ± right × bladeLength/2) while forces are active and
// always couples the aircraft's attitude to the rotor axis of the last step
// with k = blade mass / (blade mass + body mass).
// Tail rotor: thrust O × v × |v|, zero at power input 0.5, sign changing around it.
#include "engine/core/Math.h"

namespace wh {

class GAircraft;
class Node;
struct GDriveSettings;

struct GDriveBlades {
  /// Fills prop_v, prop_s and prop_o for this drive.
  static void commonFactors(GAircraft& aircraft, const GDriveSettings& drive);
  /// `windSample`: wind plus shake of this drive step, world units/s.
  static void propeller(GAircraft& aircraft, GDriveSettings& drive, const Vec3& windSample);
  /// c: power (collective) input, p: forward cyclic, s: side cyclic; 0.5 neutral for the cyclics.
  static void rotor(GAircraft& aircraft, GDriveSettings& drive, float c, float p, float s);
  /// The rotor's four lift forces (only while forces are active) and its gyroscopic coupling.
  static void rotorForces(GAircraft& aircraft, GDriveSettings& drive, Node& driveNode);
  /// c: power input, the rudder unless configured otherwise; 0.5 gives no thrust.
  static void tailrotor(GAircraft& aircraft, GDriveSettings& drive, float c);
};

}  // namespace wh
