/*
 * Turns six control channels of the aircraft into one multi-line text for the label. start() fills
 * in whichever of the two references is unset, and update() pairs each reading with its name in a
 * stack buffer.
 */
#include "player/hud/AircraftDebugInfo.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "player/aircraft/Aircraft.h"

#include <cmath>
#include <cstdio>

namespace wh {

namespace {

// "+000.000;-000.000;+000.000" without building strings: a value that rounds
// to zero takes the zero section's plus sign.
int formatChannel(char* out, std::size_t size, float v) {
  double d = std::isfinite(v) ? static_cast<double>(v) : 0.0;
  // Without this, -0.0004 would print as "-000.000".
  if (std::fabs(d) < 0.0005) d = 0.0;
  // Width 7 counts the point and three decimals, so 0.5 becomes "000.500" after its sign.
  return std::snprintf(out, size, "%c%07.3f", d < 0 ? '-' : '+', std::fabs(d));
}

}  // namespace

void AircraftDebugInfo::start() {
  if (!_label) _label = node()->getComponent<Text>();
  if (!_aircraft)
    if (Node* p = engine()->findWithTag("Player")) _aircraft = p->getComponent<Aircraft>();
}

void AircraftDebugInfo::update() {
  if (!_label || !_aircraft) return;
  const float values[6] = {_aircraft->Elevator(), _aircraft->Ailerons(), _aircraft->Rudder(),
                           _aircraft->Throttle(), _aircraft->Brakes(),   _aircraft->LandingGears()};
  static constexpr const char* names[6] = {"Elevator = ", "\nAilerons = ", "\nRudder = ",
                                           "\nThrottle = ", "\nBrakes = ", "\nGears = "};
  // Names take 64 characters and six values below 1000 take 8 each, 112 in all. The offset n
  // relies on everything fitting, because snprintf returns the untruncated length.
  char buf[160];
  std::size_t n = 0;
  for (int i = 0; i < 6; ++i) {
    n += static_cast<std::size_t>(std::snprintf(buf + n, sizeof buf - n, "%s", names[i]));
    n += static_cast<std::size_t>(formatChannel(buf + n, sizeof buf - n, values[i]));
  }
  _label->text.assign(buf, n);
}

WH_REGISTER_COMPONENT(AircraftDebugInfo, [](auto& t) {
  t.field("_aircraft", &AircraftDebugInfo::_aircraft);
  t.field("_label", &AircraftDebugInfo::_label);
});

}  // namespace wh
