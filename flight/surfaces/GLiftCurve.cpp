/*
 * Turns tags in a node's name into a wing-like lift and drag law that depends on angle of attack
 * and flap angle. Set-up runs in two steps, tags first and then the element's sizes, because the
 * second step condenses the raw degree settings into radians, slopes and factors. The coefficient
 * calculation reads those condensed values plus the profile drag, so a later change to a tag field
 * mostly has no effect until resolve() runs again.
 */
#include "flight/surfaces/GLiftCurve.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "flight/input/GAircraftInput.h"
#include "flight/tags/TagReader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wh {
namespace {

// Normal-force coefficient of a flat plate broadside to the flow.
constexpr float kPlateNormal = 1.98f;

// Yields a pointer to member, not a value, so the name is compared once and the channel can then
// be read from an input object. The match is exact and lower case.
float GAircraftInput::*channelNamed(const std::string& axis) {
  if (axis == "flaps" || axis == "flapsdown") return &GAircraftInput::inputFlaps_output;
  if (axis == "aileron" || axis == "ailerons") return &GAircraftInput::inputAilerons_output;
  if (axis == "elevator" || axis == "elevators") return &GAircraftInput::inputElevator_output;
  if (axis == "rudder") return &GAircraftInput::inputRudder_output;
  return nullptr;
}

// Tested before clamping because std::clamp and std::max, as called here, would hand a NaN
// straight through.
bool usable(float v) { return std::isfinite(v); }

}  // namespace

void GLiftCurve::readTags(const std::string& name) {
  if (!TagReader::hasFlag(name, "_liftcurve_")) return;
  enabled = true;
  aspectRatio = TagReader::ReplaceFloatIgnoreCase(name, "aspect", aspectRatio);
  stallAngle = TagReader::ReplaceFloatIgnoreCase(name, "stallangle", stallAngle);
  zeroLiftAngle = TagReader::ReplaceFloatIgnoreCase(name, "zerolift", zeroLiftAngle);
  profileDrag = TagReader::ReplaceFloatIgnoreCase(name, "cd0", profileDrag);
  oswald = TagReader::ReplaceFloatIgnoreCase(name, "oswald", oswald);
  breakWidth = TagReader::ReplaceFloatIgnoreCase(name, "breakwidth", breakWidth);
  flapAxis = TagReader::ReplaceStringIgnoreCase(name, "flapaxis", flapAxis);
  flapMin = TagReader::ReplaceFloatIgnoreCase(name, "flapmin", flapMin);
  flapMax = TagReader::ReplaceFloatIgnoreCase(name, "flapmax", flapMax);
  flapChord = TagReader::ReplaceFloatIgnoreCase(name, "flapchord", flapChord);
  if (!flapAxis.empty() && flapAxis != "none" && !channelNamed(flapAxis))
    Log::error("surface \"" + name + "\": flapaxis \"" + flapAxis +
               "\" is not a channel (flaps, ailerons, elevator, rudder); the flap stays at flapmin");
}

void GLiftCurve::resolve(float spanX, float chordZ) {
  float ar = aspectRatio > 0.0f ? aspectRatio : (chordZ > 0.0f ? spanX / chordZ : 0.0f);
  // Written as a negated comparison so that a NaN ratio also lands on the floor.
  if (!(ar > 0.01f) || !usable(ar)) ar = 0.01f;  // a sliver: next to no lift, never a division by zero
  const float pi = std::numbers::pi_v<float>;
  slope = 2.0f * pi * ar / (ar + 2.0f);
  inducedFactor = 1.0f / (pi * ar * std::clamp(usable(oswald) ? oswald : 0.8f, 0.1f, 1.0f));
  alpha0 = usable(zeroLiftAngle) ? zeroLiftAngle * kDeg2Rad : 0.0f;
  // Needs alpha0 from the line above. Stall 16° and zero lift -2° give a band of 18°, about 0.314
  // rad.
  halfBand = std::max(usable(stallAngle) ? stallAngle * kDeg2Rad - alpha0 : 0.0f, 0.01f);
  // Kept above zero because coefficients() divides by it.
  width = std::max(usable(breakWidth) ? breakWidth * kDeg2Rad : 0.0f, 0.01f);
  // Thin-aerofoil flap effectiveness for a flap of chord share cf.
  const float cf = std::clamp(usable(flapChord) ? flapChord : 0.0f, 0.0f, 1.0f);
  // The clamp on cf keeps the acos argument within -1..1. A share of 0 gives tau 0, 0.25 gives
  // about 0.61 and 1 gives 1.
  const float theta = std::acos(2.0f * cf - 1.0f);
  tau = 1.0f - (theta - std::sin(theta)) / pi;
  flapDrag = 0.9f * std::pow(cf, 1.38f);
  flapChannel = channelNamed(flapAxis);
  flapLow = usable(flapMin) ? flapMin * kDeg2Rad : 0.0f;
  // With only flapMax unusable the range is 0, so the flap angle stays at flapLow.
  flapRange = usable(flapMax) && usable(flapMin) ? (flapMax - flapMin) * kDeg2Rad : 0.0f;
}

float GLiftCurve::flapShare(float flap) {
  // Large deflections turn the flow less than thin-aerofoil theory says: full
  // effect up to 10°, falling linearly to 40 % of it from 46° on.
  const float over = std::fabs(flap) - 10.0f * kDeg2Rad;
  // At 25° the excess is 15°, so the share is 1 - 15/60 = 0.75.
  return over <= 0.0f ? 1.0f : std::max(0.4f, 1.0f - over / (60.0f * kDeg2Rad));
}

GLiftCurve::Coefficients GLiftCurve::coefficients(float alpha, float flap) const {
  Coefficients c;
  const float turned = tau * flapShare(flap) * flap;
  const float ae = alpha - alpha0 + turned;
  // Only half of the flap's turning counts here, while the full amount counts in the lift.
  const float over = std::fabs(ae - 0.5f * turned) - halfBand;
  // With a 4° width, 3° past the band gives 0.75, which the smoothing below turns into about 0.84.
  float t = over <= 0.0f ? 0.0f : over >= width ? 1.0f : over / width;
  t = t * t * (3.0f - 2.0f * t);  // smooth at both ends of the break
  c.stalled = t;
  if (t < 1.0f) {
    const float sf = std::sin(flap);
    const float cl = slope * ae;
    c.cl = (1.0f - t) * cl;
    c.cd = (1.0f - t) * (profileDrag + cl * cl * inducedFactor + flapDrag * sf * sf);
  }
  // Inside the break both blocks run and their weights add up to 1. The plate part uses the
  // geometric alpha, so the flap no longer matters once t reaches 1.
  if (t > 0.0f) {
    const float s = std::sin(alpha), co = std::cos(alpha);
    c.cl += t * kPlateNormal * s * co;
    c.cd += t * (profileDrag + kPlateNormal * s * s);
  }
  return c;
}

}  // namespace wh
