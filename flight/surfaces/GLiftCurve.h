#pragma once
// The lift-curve behaviour: an opt-in force law for wing-like elements, in
// place of the face model (drag of the face meeting the flow, lift from the
// twelve face combinations).
//
// The element is read as a wing panel: X is its span, Y its thickness (the
// wing's normal) and Z its chord, as a box named for a wing is built. Only the
// flow in the chord plane (Y, Z) makes lift; the angle of attack is
// α = atan2(−y, z) of the element's air velocity (so a descending element sees
// a positive angle). With e = coefficientExponent, S = the planform area X·Z
// and V = √(y² + z²):
//   lift = klift · g · S · CL · V^e, perpendicular to the chord-plane flow,
//   drag = kdrag · S · CD · V^e, against the chord-plane flow, plus
//          kdrag · S · cd0 · |x|^e against the spanwise flow.
// CL and CD (GLiftCurve::coefficients):
//   attached: CL = a·αe with a = 2π·AR/(AR + 2) per radian (AR the aspect
//             ratio), αe = α − α0 + τ·η·δ (α0 the zero-lift angle, δ the flap
//             deflection, τ the flap's effectiveness from its chord share,
//             η = flapShare(δ) its fall at large deflections),
//             CD = cd0 + CL²/(π·AR·oswald) + the flap's own profile drag;
//   the lift breaks where |αe − τ·η·δ/2| passes αs − α0 (αs the stall angle):
//             beyond it, over breakWidth degrees, both blend smoothly into
//             the flat plate, CL = 1.98·sin α·cos α, CD = cd0 + 1.98·sin²α,
//             which holds at high angles, in spins and flying backwards.
// So a flap down raises the lift at every angle and lowers the stall angle
// by τ·η·δ/2. The element's planform counts as analysed surface and, above
// 5 m/s, its stalled share (0 attached .. 1 past the break) as stalled
// surface in the aircraft's `stall`.
//
// Tags (read after the other surface tags; flight/tags/TAGS.md), for example
//   "WingL_surface_liftcurve_aspect:7.4_stallangle:16_zerolift:-2_cd0:0.008_"
//   "FlapL_surface_liftcurve_aspect:7.4_flapaxis:flaps_flapmax:30_flapchord:0.3_"
// Angles in degrees, the flap angle positive trailing edge down, the channel
// value 0..1 mapping linearly to flapmin..flapmax (as a pivot's axis range).
// An element that is also a pivot turns as a whole: its angle of attack moves
// with the pivot, as the face model's does.
//
// Everything that does not change per step (slope, induced-drag factor,
// angles in radians, flap effectiveness and channel) is resolved at set-up
// by resolve(); the step computes only the angle and the coefficients.
#include <string>

namespace wh {

struct GAircraftInput;

struct GLiftCurve {
  bool enabled = false;       ///< the element uses this behaviour (tag _liftcurve_)
  float aspectRatio = 0.0f;   ///< span²/area of the whole wing; 0 = the element's own X/Z
  float stallAngle = 15.0f;   ///< deg, angle of attack where the clean lift breaks
  float zeroLiftAngle = 0.0f; ///< deg, angle of no lift (negative for a cambered profile)
  float profileDrag = 0.01f;  ///< cd0, profile drag coefficient
  float oswald = 0.8f;        ///< span efficiency of the induced drag
  float breakWidth = 4.0f;    ///< deg, angle over which the lift breaks into the flat plate
  std::string flapAxis;       ///< channel of the flap: flaps, ailerons, elevator, rudder; empty = none
  float flapMin = 0.0f;       ///< deg of flap at channel value 0
  float flapMax = 0.0f;       ///< deg of flap at channel value 1
  float flapChord = 0.25f;    ///< share of the chord that the flap takes, 0..1

  // Resolved at set-up from the fields above and the element's sizes.
  float slope = 0.0f;          ///< per rad
  float inducedFactor = 0.0f;  ///< 1 / (π·AR·oswald)
  float alpha0 = 0.0f;         ///< rad
  float halfBand = 0.0f;       ///< rad, αs − α0
  float width = 0.0f;          ///< rad, > 0
  float tau = 0.0f;            ///< flap effectiveness, 0..1
  float flapDrag = 0.0f;       ///< profile drag per sin² of the flap angle
  float flapLow = 0.0f;        ///< rad at channel value 0
  float flapRange = 0.0f;      ///< rad from channel value 0 to 1
  float GAircraftInput::*flapChannel = nullptr;  ///< the channel output, or none

  struct Coefficients {
    float cl = 0.0f;
    float cd = 0.0f;
    float stalled = 0.0f;  ///< 0 attached .. 1 fully separated
  };

  /// Reads the tags of one surface node name (set-up only; allocates).
  void readTags(const std::string& name);
  /// Resolves the per-step constants for an element of span `spanX` and
  /// chord `chordZ` (m). A bad value falls back to a safe one.
  void resolve(float spanX, float chordZ);
  /// CL, CD and the stalled share at angle of attack `alpha` and flap angle `flap` (rad).
  Coefficients coefficients(float alpha, float flap) const;
  /// Share of the thin-aerofoil flap effect a deflection of `flap` rad keeps:
  /// 1 up to 10°, then falling by 1/60 per degree, never below 0.4.
  static float flapShare(float flap);
};

}  // namespace wh
