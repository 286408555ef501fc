#pragma once
// FlightAssist: wing levelling and turn assist for the player aircraft. Every
// fixed step, while the throttle channel is at least `_minThrottle`:
//   pitch = centred local Euler x, roll = centred local Euler z (−180..180°);
//   w = inverse lerp of |pitch| from `_pitchLimit` (0) to 0° (1), so the assist
//       fades out as the nose rises or falls and is off beyond 60°;
//   r = clamp(roll, ±`_rollLimit`) / −90 (−1..1);
//   turn assist: torque w·r·`_turnAssistStrength`·Δt about world up, as an
//       angular acceleration (rad/s², mass ignored): a banked aircraft yaws
//       into the bank; it fades out as the nose leads the flight path (seen
//       from above) into the turn, and is gone at `_slipLimit`;
//   auto-level: torque w·r·`_autoLevelStrength`·Δt about the node's forward
//       axis, the same way: the wings roll back towards level; it fades out
//       as the ailerons or the rudder leave centre, and is gone at
//       `_controlHold` off it.
// Δt is the fixed step length (s). Throttle read through the Aircraft.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wh {

class Aircraft;
class Rigidbody;

class FlightAssist : public Component {
 public:
  static constexpr float _turnAssistStrength = 2000.0f;  ///< rad/s² per unit of w·r, before Δt
  static constexpr float _autoLevelStrength = 3000.0f;   ///< rad/s² per unit of w·r, before Δt
  static constexpr float _minThrottle = 0.1f;            ///< below it the assist is off
  static constexpr float _pitchLimit = 60.0f;            ///< degrees
  static constexpr float _rollLimit = 90.0f;             ///< degrees
  static constexpr float _slipLimit = 15.0f;              ///< degrees the nose may lead the path in a turn
  static constexpr float _controlHold = 0.25f;           ///< aileron or rudder channel off centre (0..0.5) that holds the bank
  Aircraft* _aircraft = nullptr;    ///< on the same node, found at start
  Rigidbody* _rigidbody = nullptr;  ///< on the same node, found at start

  void start() override;
  void fixedUpdate() override;

  /// An angle in 0..360 as −180..180 (a − 360 above 180).
  static float centre(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
  /// The two torques (turn assist about world up, auto-level about forward) for
  /// centred pitch and roll angles, before the axes and Δt are applied.
  static Vec2 strengths(float pitch, float roll);
};

}  // namespace wh
