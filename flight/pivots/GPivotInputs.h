#pragma once
// The values one aircraft step offers its pivots: the channel outputs and the
// gauges, taken once after the gauges of the step are updated.
namespace wh {

class NamedValues;

struct GPivotInputs {
  float elevator = 0.5f;  ///< inputElevator_output, 0..1
  float ailerons = 0.5f;  ///< inputAilerons_output, 0..1
  float rudder = 0.5f;    ///< inputRudder_output, 0..1
  float gears = 1.0f;     ///< inputGears_output, 0..1, 1 = down
  float flaps = 0.0f;     ///< inputFlaps_output, 0..1
  float brakes = 0.0f;    ///< inputBrakes_output, 0..1
  float throttle = 0.0f;  ///< inputThrottle_output, -1..2
  float shaft = 0.0f;     ///< gaugesShaft_output, deg of shaft angle
  float altimeter = 0.0f; ///< gaugesAltimeter_output, m
  float vario = 0.0f;     ///< gaugesVario_output, m/s
  float rpm = 0.0f;       ///< gaugesRpm_output, rpm
  float airspeed = 0.0f;  ///< gaugesAirspeed_output, m/s
  float heading = 0.0f;   ///< gaugesHeading_output, deg
  float gs = 0.0f;        ///< gaugesGs_output, m/s of vertical velocity change per step
  /// The aircraft's engine's named values (read by "any" channels, written
  /// with the pivot's angle); none: the current engine's, looked up per use.
  NamedValues* named = nullptr;
};

}  // namespace wh
