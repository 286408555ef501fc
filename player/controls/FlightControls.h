#pragma once
// FlightControls: the root of the in-flight control overlay
// (content/ui/FlightControls.json): it hands the player aircraft to the
// controls below it and applies the steering choice.
//
// Binding: `aircraft` (set in the scene, or else the Aircraft on the active
// node tagged "Player", looked for every frame until one is found) is given
// to every ThrottleSlider, BrakesButton (with the aircraft's
// BrakeController), Joystick and LandingGearsToggle below; the gear toggle is
// set, without notification, to the gear channel's state.
//
// Steering (`steering`): `tilt` enables the aircraft's TiltControls and
// hides the pad; `pad` disables tilt steering and shows the pad; `automatic`
// (the default) chooses tilt when the device has a gravity sensor and the pad
// otherwise (a desktop). The choice is a setting of the scene; SetTiltSteering
// and SetPadSteering change it at run time (re-enabling tilt does not
// calibrate again).
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace wh {

class Aircraft;
class Node;

enum class SteeringMode { automatic, tilt, pad };

class FlightControls : public Component {
 public:
  Aircraft* aircraft = nullptr;  ///< the player aircraft; unset: found by the tag "Player"
  SteeringMode steering = SteeringMode::automatic;
  Node* joystick = nullptr;      ///< the pad's node; unset: the node of the first Joystick below

  /// Gives `a` to the controls below and applies the steering choice.
  void bind(Aircraft* a);
  bool isBound() const { return bound_; }
  /// Whether tilt steering is in use with the current choice and device.
  bool usesTilt() const;
  void SetTiltSteering();
  void SetPadSteering();
  void applySteering();

  void awake() override;
  void start() override;
  void update() override;

 private:
  bool bound_ = false;
};

}  // namespace wh

WH_ENUM_NAMES(wh::SteeringMode, {{wh::SteeringMode::automatic, "automatic"},
                                 {wh::SteeringMode::tilt, "tilt"},
                                 {wh::SteeringMode::pad, "pad"}})
