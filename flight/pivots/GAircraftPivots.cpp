// The pivot stage of the fixed step: gauges and speed first, so every pivot
// sees this step's values, then the component pivots and the labeled ones.
#include "engine/core/Node.h"
#include "flight/aircraft/FlightSystem.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/pivots/GPivot.h"
#include "flight/pivots/LabeledSurfacePivotDesc.h"

namespace wh {
namespace {

// Gathers the step's outputs once, so that all pivots are posed from the same values. The named
// pivots are passed by address and stay owned by the flight system, so the result must not outlive
// it.
GPivotInputs pivotInputsOf(const GAircraft& a) {
  GPivotInputs in;
  in.named = &a.flight().anyPivots;
  in.elevator = a.inputElevator_output;
  in.ailerons = a.inputAilerons_output;
  in.rudder = a.inputRudder_output;
  in.gears = a.inputGears_output;
  in.flaps = a.inputFlaps_output;
  in.brakes = a.inputBrakes_output;
  in.throttle = a.inputThrottle_output;
  in.shaft = a.gaugesShaft_output;
  in.altimeter = a.gaugesAltimeter_output;
  in.vario = a.gaugesVario_output;
  in.rpm = a.gaugesRpm_output;
  in.airspeed = a.gaugesAirspeed_output;
  in.heading = a.gaugesHeading_output;
  in.gs = a.gaugesGs_output;
  return in;
}

}  // namespace

void GAircraft::ProcessPivots() {
  ProcessGaugesAndSpeed();
  const GPivotInputs in = pivotInputsOf(*this);
  // Null entries are skipped, but the count is trusted as the bound: it must not exceed the number
  // of entries in the array.
  for (int i = 0; i < surfacepivots_count; ++i) {
    GPivot* p = surfacepivots[static_cast<std::size_t>(i)];
    // A pivot marked for destruction in this frame: leave its node alone.
    if (p && !p->isDestroyed() && p->node()) GPivot::pose(*p, *p->node(), in);
  }
  // These are plain descriptors that carry their own node pointer, so a null check takes the place
  // of the component checks above.
  for (int i = 0; i < labeled_surfacepivots_count; ++i) {
    LabeledSurfacePivotDesc* p = labeled_surfacepivots[static_cast<std::size_t>(i)];
    if (p && p->node) GPivot::pose(*p, *p->node, in);
  }
}

// Turns a channel name into its current value. Names match exactly and by case, so "Rudder" is not
// the rudder channel but a lookup among the named pivots. Built-in names are tested first and
// therefore hide a named pivot called the same.
float GPivot::toTAxisValue(std::string_view text, const GAircraft* aircraft, std::string_view defaultText) {
  // An empty default yields 0 even when text names a valid channel. Otherwise an empty text takes
  // the default: "" with the default "flaps" reads the flaps output.
  if (defaultText.empty()) return 0.0f;
  if (text.empty()) text = defaultText;
  if (text == "none" || text == "dummy") return 0.0f;
  // Without an aircraft there are no channels to read, so even "rudder" is looked up as a named
  // pivot.
  if (!aircraft) return getAnyPivot(text);
  const GAircraft& a = *aircraft;
  if (text == "elevator" || text == "elevators") return a.inputElevator_output;
  if (text == "aileron" || text == "ailerons") return a.inputAilerons_output;
  if (text == "rudder") return a.inputRudder_output;
  if (text == "gears" || text == "gearsdown") return a.inputGears_output;
  if (text == "flaps" || text == "flapsdown") return a.inputFlaps_output;
  if (text == "brakes") return a.inputBrakes_output;
  if (text == "engine" || text == "throttle") return a.inputThrottle_output;
  if (text == "altimeter") return a.gaugesAltimeter_output;
  if (text == "vario") return a.gaugesVario_output;
  if (text == "rpm") return a.gaugesRpm_output;
  if (text == "velocity" || text == "airspeed") return a.gaugesAirspeed_output;
  if (text == "heading") return a.gaugesHeading_output;
  if (text == "gs") return a.gaugesGs_output;
  return a.flight().anyPivots.get(text);
}

}  // namespace wh
