/*
 * Shows the tilt sensor's gravity vector as text, raw and in two derived forms. start launches one
 * endless routine that rewrites the label at a fixed interval, and the static functions do the
 * arithmetic without touching the component.
 */
#include "player/controls/AccelerometerLabel.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/NumberFormats.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace wh {

float AccelerometerLabel::A(float c, float y) {
  c = clamp(c, -1.0f, 1.0f);
  // Carries the value on past ±1: c = 0.5 gives 1.5 and c = −0.5 gives −1.5. Zero falls on the
  // negative side and gives −2.
  if (y > 0.0f) return c > 0.0f ? 2.0f - c : -2.0f - c;
  return c;
}

float AccelerometerLabel::B(float c, float y) {
  const float d = std::acos(clamp(c, -1.0f, 1.0f)) * kRad2Deg;
  if (y <= 0.0f) return 90.0f - d;
  // For c = 0.5, d is 60 and the result 150; for c = −0.5, d is 120 and the result −150. With y at
  // or below 0 the same inputs give 30 and −30.
  return d <= 90.0f ? d + 90.0f : d - 270.0f;
}

std::string AccelerometerLabel::readout(const Vec3& a) {
  auto line = [](float x, float y, float z) {
    return "(" + formatNumber(x, kFormat) + ", " + formatNumber(y, kFormat) + ", " + formatNumber(z, kFormat) + ")";
  };
  return line(a.x, a.y, a.z) + "\n" + line(A(a.x, a.y), a.y, A(a.z, a.y)) + "\n" +
         line(B(a.x, a.y), a.y, B(a.z, a.y));
}

void AccelerometerLabel::start() {
  if (!label) label = node()->getComponent<Text>();
  if (label) startRoutine(refresh());
}

Routine AccelerometerLabel::refresh() {
  for (;;) {
    label->text = readout(engine()->input().acceleration());
    co_await waitSeconds(kInterval);
  }
}

WH_REGISTER_COMPONENT(AccelerometerLabel, [](auto& t) { t.field("label", &AccelerometerLabel::label); });

}  // namespace wh
