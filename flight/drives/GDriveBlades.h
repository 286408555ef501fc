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
// The per-drive working values (prop_…) live in the caller's Working record.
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
  /// Working values of the drive being processed, overwritten per drive.
  struct Working {
    float prop_v = 0.0f;    ///< m/s, blade mid-point speed
    float prop_vn = 0.0f;   ///< m/s, axial speed the blades produce
    float prop_vnd = 0.0f;  ///< m/s, effective axial speed (after the advance speed)
    float prop_s = 0.0f;    ///< m², area of one blade
    float prop_o = 0.0f;    ///< force factor: cos(pitch) × area × shape × kdrag × blades
    float prop_a = 0.0f;    ///< rad, rotor blade angle at the front point
    float prop_a_b = 0.0f;  ///< rad, back point
    float prop_a_l = 0.0f;  ///< rad, left point
    float prop_a_r = 0.0f;  ///< rad, right point
  };

  /// Fills prop_v, prop_s and prop_o for this drive.
  static void commonFactors(const GAircraft& aircraft, const GDriveSettings& drive, Working& w);
  /// `windSample`: wind plus shake of this drive step, world units/s.
  static void propeller(GAircraft& aircraft, GDriveSettings& drive, const Vec3& windSample, Working& w);
  /// c: power (collective) input, p: forward cyclic, s: side cyclic; 0.5 neutral for the cyclics.
  static void rotor(GAircraft& aircraft, GDriveSettings& drive, float c, float p, float s, Working& w);
  /// The rotor's four lift forces (only while forces are active) and its gyroscopic
  /// coupling; `w` as rotor() left it for this drive.
  static void rotorForces(GAircraft& aircraft, GDriveSettings& drive, Node& driveNode, const Working& w);
  /// c: power input, the rudder unless configured otherwise; 0.5 gives no thrust.
  static void tailrotor(GAircraft& aircraft, GDriveSettings& drive, float c, Working& w);
};

}  // namespace wh
