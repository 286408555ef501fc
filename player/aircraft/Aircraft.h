#pragma once
// Aircraft: the game's view of a player aircraft. It sits on the node that
// carries the GAircraft and the Rigidbody and passes the six control channels
// and the crash flag through to the flight model; the grounded flag is its own
// (kept by the crash detector from the landing-gear contacts).
//
// Channel values (flight-model outputs):
//   Elevator  inputElevator_output  0..1, 0.5 neutral
//   Ailerons  inputAilerons_output  0..1, 0.5 neutral
//   Rudder    inputRudder_output    0..1, 0.5 neutral
//   Throttle  inputThrottle_output  0 idle .. 1 full
//   Brakes    inputBrakes_output    0 released .. 1 applied
//   LandingGears inputGears_output  1 extended (down), 0 retracted (up)
// Values pass through unchanged: no clamping or smoothing here (the flight
// model limits the `user` channels to 0..1, the throttle not at all).
//
// Channel ownership: writing a channel through this component hands that
// channel to the game (its source becomes `user`); until then it keeps the
// flight model's own source, so the keyboard bindings of the flight model fly
// the aircraft as long as no on-screen control has been used for that channel.
//
// Without a GAircraft on its node it logs "No aircraft." at start; reads then
// give the neutral values (0.5 sticks, 0 throttle and brakes, 1 gear, not
// crashed) and writes do nothing.
#include "engine/core/Component.h"
#include "flight/aircraft/GAircraftTypes.h"

namespace wh {

class GAircraft;

class Aircraft : public Component {
 public:
  GAircraft* _aircraft = nullptr;  ///< the GAircraft on the same node, looked up at start
  bool _grounded = false;          ///< a landing-gear contact began and no contact has ended since

  void awake() override;
  void start() override;

  float Elevator() const;
  void setElevator(float v);
  float Ailerons() const;
  void setAilerons(float v);
  float Rudder() const;
  void setRudder(float v);
  float Throttle() const;
  void setThrottle(float v);
  float Brakes() const;
  void setBrakes(float v);
  float LandingGears() const;
  void setLandingGears(float v);
  bool IsCrashed() const;
  void setIsCrashed(bool crashed);
  bool IsGrounded() const { return _grounded; }
  void setIsGrounded(bool grounded) { _grounded = grounded; }

  /// Makes the game the only writer of a channel (its source becomes `user`).
  static void claim(GAircraftTypes::TAxisSource& source) { source = GAircraftTypes::TAxisSource::user; }
};

}  // namespace wh
