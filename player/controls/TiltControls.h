#pragma once
// TiltControls: steering by tilting the device. On the aircraft node next to
// Aircraft. The device's gravity vector a (Input::acceleration, in g, device
// axes: x right, y up the screen, z out of the screen) is read every fixed step:
//   roll  h = asin(a.x) in degrees (90 − acos of a.x clamped to −1..1), −90..90;
//         no calibration applies to roll;
//   pitch v = (unsigned angle between `_offsetZY` and (a.z, a.y)) − 90, −90..90,
//         0 at the calibrated attitude, and 0 when either vector is zero
//         (a device on its edge has no pitch to read);
//   targets (h + `_hardLimit`) / (2·`_hardLimit`) and the same for v, clamped
//         to 0..1: ±60° give full deflection, level gives 0.5;
//   Ailerons and Elevator smooth-damp towards them (critically damped, about
//         `_turnTime` s to arrive, at most `_maxSpeed` per second, no overshoot),
//         the rate state kept in `_xSpeed` and `_zySpeed`.
// Calibrate() (at start, and on demand) makes the current attitude neutral
// pitch: `_offsetZY` = (a.y, −a.z), perpendicular to (a.z, a.y).
// Enabling the component again does not calibrate again. Allocates nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wh {

class Aircraft;

class TiltControls : public Component {
 public:
  float _hardLimit = 60.0f;      ///< degrees of tilt for full deflection
  Aircraft* _aircraft = nullptr;  ///< on the same node, found at start
  Vec2 _offsetZY{0.0f};          ///< calibration reference (a.y, −a.z) at calibration
  float _turnTime = 0.1f;        ///< s, smoothing time
  float _xSpeed = 0.0f;          ///< 1/s, rate of the roll output (smoothing state)
  float _zySpeed = 0.0f;         ///< 1/s, rate of the pitch output (smoothing state)
  float _maxSpeed = 5.0f;        ///< 1/s, fastest change of an output

  void Calibrate();

  void start() override;
  void fixedUpdate() override;

  /// Roll and pitch targets (0..1) for a gravity vector, with this calibration.
  Vec2 targets(const Vec3& a) const;
};

}  // namespace wh
