#pragma once
// GPivot: marks a node as a pivot of the aircraft above it (settings and the
// angle formula in GPivotSettings.h). A node named with "_pivot_" and no
// GPivot gets a LabeledSurfacePivotDesc record with the same fields instead.
// GAircraft::ProcessPivots poses every component pivot, then every labeled
// one, in table order, once per fixed step after the gauges.
//
// Named values: one table from text to float per engine (FlightSystem),
// shared by every aircraft and component of it, never cleared while the
// engine lives (it outlives scene changes and restarts). Pivots publish their angles there under their
// `id` (labeled pivots all under the empty name, each overwriting the last),
// drives their shaft position and engine speed. A value written in a step is
// seen by everything that runs later in that step; earlier readers see the
// previous step's value. An unknown name reads 0. Reading and overwriting an
// existing name allocate nothing. Main thread only; no locking.
#include "engine/core/Component.h"
#include "flight/pivots/GPivotInputs.h"
#include "flight/pivots/GPivotSettings.h"

#include <string>
#include <string_view>

namespace wh {

class GAircraft;
class Node;

class GPivot : public Component, public GPivotSettings {
 public:
  // The named values of the current engine; with no engine, nothing is
  // stored (set answers false) and every name reads 0.
  /// Inserts or overwrites the named value. True unless there is no engine.
  static bool setAnyPivot(std::string_view name, float value);
  /// The named value; 0 for a name not in the table.
  static float getAnyPivot(std::string_view name);
  /// Removes the name; false if it was not in the table.
  static bool delAnyPivot(std::string_view name);

  /// Exact, case-sensitive: "none", "dummy", "elevator"/"elevators",
  /// "aileron"/"ailerons", "rudder", "gears"/"gearsdown", "flaps"/"flapsdown",
  /// "brakes", "engine", "throttle", "altimeter", "vario", "rpm", "velocity",
  /// "heading", "gs"; any other text is the name of a named value: `any`.
  static TAxisSource toTAxisSource(std::string_view text);
  /// The enumeration's own name; "any" for a value outside 0..16.
  static std::string fromTAxisSource(TAxisSource source);

  /// The current value of a named input, for components outside the pivot
  /// stage (gear legs, sounds). An empty `defaultText` gives 0 whatever the
  /// text; an empty `text` means `defaultText`. "none"/"dummy" give 0. With an
  /// aircraft: "elevator(s)", "aileron(s)", "rudder", "gears"/"gearsdown",
  /// "flaps"/"flapsdown", "brakes" give the channel output, "engine" and
  /// "throttle" the throttle output (not the shaft), "altimeter", "vario",
  /// "rpm", "velocity"/"airspeed", "heading", "gs" the gauge; any other text,
  /// or any text without an aircraft, reads the named value.
  static float toTAxisValue(std::string_view text, const GAircraft* aircraft, std::string_view defaultText);

  /// The summed, limited angle (deg) of `pivot` for these inputs.
  static float pivotAngle(const GPivotSettings& pivot, const GPivotInputs& inputs);
  /// One pivot's step: computes the angle, publishes it under `id`, stores
  /// the local Euler angles and sets `node`'s local rotation. Returns the angle.
  static float pose(GPivotSettings& pivot, Node& node, const GPivotInputs& inputs);
};

}  // namespace wh
