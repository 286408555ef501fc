#pragma once
// Trim for steady level flight: the elevator and throttle that hold an
// aircraft level at a true airspeed, found with the real flight model in the
// lab's flat test world (LabWorld, as `fly` flies).
//
//   windhop-lab trim FILE --speed V [--altitude M] [--step S]
//
// The search is a flight: released level at the speed, a height-holding
// elevator loop (pitch attitude inside, height and climb rate outside) and a
// speed-holding throttle loop, each with an integrator, with the wings held
// level, until over the last 5 s speed, height and both controls are steady.
// At that point the integrators hold the trim, so the means over those 5 s
// are the answer. A check flight then releases the aircraft again at the
// trimmed pitch with the controls fixed, as `fly` would, and measures how far
// height and airspeed wander in 20 s.
//
// No trim when a control runs out of travel before the flight settles: the
// elevator at full nose up (too slow), the wing stalled (stall above 0.5),
// the throttle full while the speed falls short (too fast: out of thrust), or
// the throttle at idle while the speed stays above (idle thrust too strong).
#include <cstdio>
#include <string>

namespace wh::lab {

struct TrimOptions {
  std::string file;
  double speed = 0;        ///< m/s, true airspeed
  double altitude = 500;   ///< m above the ground (sea-level ground: also the pressure altitude)
  double fixedStep = 0;    ///< s; 0: the Game world's
};

struct TrimResult {
  bool found = false;
  std::string why;          ///< when not found: which control ran out, and what that means
  std::string name;         ///< root node name of the aircraft
  double elevator = 0.5;    ///< channel output 0..1, 0.5 neutral
  double throttle = 0;      ///< channel output 0..1
  double ailerons = 0.5;    ///< channel output that held the wings level
  double angleOfAttack = 0; ///< deg
  double pitch = 0;         ///< deg, nose up
  double drag = 0;          ///< N, the airframe's, against the flight path
  double thrust = 0;        ///< N, the drives' along the path (LabWorld::thrust); equal to the drag in trim
  double weight = 0;        ///< N
  double settledAfter = 0;  ///< s of the search flight
  double stall = 0;         ///< the aircraft's stall value in trim, 0..1
  /// The check flight: largest departure from the release height (m) and speed (m/s) in kTrimCheckSeconds.
  double heightBand = 0, speedBand = 0;
};

/// s, length of the check flight with the trimmed controls fixed.
constexpr double kTrimCheckSeconds = 20;

/// Flies the search and the check. An error text (naming the file) when the
/// aircraft cannot be loaded or the flight goes non-finite; no trim is not an
/// error (see TrimResult::found).
std::string findTrim(const TrimOptions& options, TrimResult& out);

/// The `trim` command: 0 with the trim printed, 1 on a fault, 3 when no trim exists.
int trim(const TrimOptions& options, std::FILE* out);

}  // namespace wh::lab
