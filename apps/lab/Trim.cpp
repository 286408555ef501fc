#include "Trim.h"

#include "apps/lab/envelope/Envelope.h"
#include "LabWorld.h"

#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace wh::lab {

namespace {

constexpr double kGravity = 9.81;      // m/s²
constexpr double kWindow = 5;          // s over which a settled flight is judged and averaged
constexpr double kSearchSeconds = 240;  // s before the search gives up
// Settled: over the window, speed and height this close to the targets, and the controls' mean over its first
// half this close to the whole window's (they may jitter about a steady mean: the answer is the mean).
constexpr double kSpeedTolerance = 0.1, kClimbTolerance = 0.05, kHeightTolerance = 1.0, kControlDrift = 0.002;

// deg: a wing this far up flies behind its drag curve (more speed would need less thrust).
constexpr double kBehindTheDragCurve = 10;

double clampd(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

struct Sample {
  double speed, climb, height, elevator, throttle, ailerons, pitch, alpha, drag, thrust, stall;
};

struct Span {
  double min = 1e300, max = -1e300, sum = 0;
  int n = 0;
  void add(double v) {
    min = std::min(min, v);
    max = std::max(max, v);
    sum += v;
    ++n;
  }
  double mean() const { return n ? sum / n : 0; }
};

/// The last kWindow s of the search flight, and the first half of it: what
/// still moves differs between the half and the whole.
struct Window {
  Span speed, climb, height, elevator, throttle, ailerons, pitch, alpha, drag, thrust, stall;
  Span speedEarly, heightEarly, elevatorEarly, throttleEarly;

  Window(const std::vector<Sample>& samples, std::size_t n) {
    const std::size_t begin = samples.size() - std::min(n, samples.size());
    const std::size_t half = begin + (samples.size() - begin) / 2;
    for (std::size_t j = begin; j < samples.size(); ++j) {
      const Sample& s = samples[j];
      if (j < half) speedEarly.add(s.speed), heightEarly.add(s.height), elevatorEarly.add(s.elevator),
                    throttleEarly.add(s.throttle);
      speed.add(s.speed), climb.add(s.climb), height.add(s.height), elevator.add(s.elevator);
      throttle.add(s.throttle), ailerons.add(s.ailerons), pitch.add(s.pitch), alpha.add(s.alpha);
      drag.add(s.drag), thrust.add(s.thrust), stall.add(s.stall);
    }
  }
  /// The elevator swinging from stop to stop: the pitch loop is too stiff for this aircraft at this step.
  bool hunting() const { return elevator.max > 0.99 && elevator.min < 0.01; }
  /// A control held at a stop through the window while the flight has stopped changing: it ran out.
  bool stuckAtStop() const {
    const bool atStop = elevator.min > 0.999 || elevator.max < 0.001 || throttle.min > 0.999 || throttle.max < 0.001;
    return atStop && std::fabs(speedEarly.mean() - speed.mean()) < 0.02 &&
           std::fabs(heightEarly.mean() - height.mean()) < 0.2;
  }
  bool settled(double targetSpeed, double targetHeight) const {
    return std::max(speed.max - targetSpeed, targetSpeed - speed.min) < kSpeedTolerance &&
           std::max(climb.max, -climb.min) < kClimbTolerance &&
           std::max(height.max - targetHeight, targetHeight - height.min) < kHeightTolerance &&
           std::fabs(elevatorEarly.mean() - elevator.mean()) < kControlDrift &&
           std::fabs(throttleEarly.mean() - throttle.mean()) < kControlDrift && elevator.min > 0.001 &&
           elevator.max < 0.999 && throttle.max < 0.999 && throttle.min > 0.001;
  }
};

/// The autopilot of the search: elevator on height, throttle on speed, ailerons on bank.
class TrimPilot {
 public:
  TrimPilot(double speed, double height, double dt) : speed_(speed), height_(height), dt_(dt) {}

  void write(LabWorld& w) {
    GAircraft& a = w.aircraft();
    const double v = w.airspeed(), climb = w.vario(), p = w.pitch(), r = w.roll();
    const double pitchRate = (p - lastPitch_) / dt_, rollRate = (r - lastRoll_) / dt_;
    const double accel = first_ ? 0 : (v - lastSpeed_) / dt_;
    first_ = false;
    lastPitch_ = p, lastRoll_ = r, lastSpeed_ = v;

    // deg of pitch attitude per m of height error and per m/s of climb; the
    // integrator ends at the trimmed attitude, which level flight needs as its angle of attack.
    const double dh = height_ - w.height();
    pitchTrim_ = clampd(pitchTrim_ + 0.1 * dh * dt_, -15, 40);
    const double target = clampd(pitchTrim_ + 0.3 * dh - 2.0 * climb, -20, 45);
    const double e = target - p;
    elevatorTrim_ = clampd(elevatorTrim_ + gains_.pitchGain * 0.5 * e * dt_, -0.5, 0.5);
    a.inputElevator_output =
        static_cast<float>(clampd(0.5 + elevatorTrim_ + gains_.pitchGain * e - gains_.pitchDamping * pitchRate, 0, 1));
    a.inputAilerons_output =
        static_cast<float>(clampd(0.5 + gains_.bankGain * r + gains_.bankDamping * rollRate, 0, 1));
    a.inputRudder_output = 0.5f;
    // Throttle per m/s of speed error and per m/s² of acceleration.
    const double dv = speed_ - v;
    throttleTrim_ = clampd(throttleTrim_ + 0.03 * dv * dt_, 0, 1);
    a.inputThrottle_output = static_cast<float>(clampd(throttleTrim_ + 0.1 * dv - 0.1 * accel, 0, 1));
  }
  void startThrottle(double t) { throttleTrim_ = t; }
  /// Halves the pitch loop's gains (an aircraft whose pitch the default gains drive round and round).
  bool soften() {
    if (softened_ >= 4) return false;
    ++softened_;
    gains_.pitchGain *= 0.5;
    gains_.pitchDamping *= 0.5;
    return true;
  }

 private:
  EnvelopePlan gains_;  // the envelope autopilot's default gains
  double speed_, height_, dt_;
  bool first_ = true;
  int softened_ = 0;
  double lastPitch_ = 0, lastRoll_ = 0, lastSpeed_ = 0;
  double pitchTrim_ = 2, elevatorTrim_ = 0, throttleTrim_ = 0;
};

/// Why the search flight did not settle, from its last window.
std::string whyNoTrim(bool engines, const Window& w, double target) {
  const Span &speed = w.speed, &elevator = w.elevator, &throttle = w.throttle, &stall = w.stall, &alpha = w.alpha;
  if (!engines) return "it has no drive, so no thrust: without one it can only glide";
  if (stall.mean() > 0.5)
    return fmt::format("the wing stalls (stall value {:.2f}) before it lifts the aircraft at {:g} m/s: too slow",
                       stall.mean(), target);
  if (elevator.mean() > 0.98)
    return fmt::format("out of elevator: full nose-up travel cannot hold level flight at {:g} m/s: too slow", target);
  if (elevator.mean() < 0.02)
    return fmt::format("out of elevator: full nose-down travel cannot hold level flight at {:g} m/s", target);
  if (throttle.mean() > 0.98 && speed.mean() < target)
    // Behind the drag curve the speed also falls short at full throttle, but at a high angle of attack.
    return fmt::format("out of thrust: at full throttle level flight holds only about {:.1f} m/s, short of {:g} m/s "
                       "(angle of attack {:.1f} deg): {}",
                       speed.mean(), target, alpha.mean(),
                       alpha.mean() < kBehindTheDragCurve ? "too fast" : "too slow, behind the drag curve");
  if (elevator.max > 0.98 && speed.mean() > 1.2 * target)
    // The pitch loop swings from stop to stop and the speed never comes down:
    // the wing cannot be flown this slowly.
    return fmt::format("cannot slow to {:g} m/s: with the elevator reaching full nose-up it flew about {:.1f} m/s: "
                       "too slow",
                       target, speed.mean());
  if (throttle.mean() < 0.02 && speed.mean() > target)
    return fmt::format("even at idle the thrust holds level flight above {:g} m/s (about {:.1f} m/s)", target,
                       speed.mean());
  return fmt::format("the flight did not settle within {:g} s (airspeed {:.1f}..{:.1f} m/s, height {:.1f}..{:.1f} m, "
                     "elevator {:.3f}..{:.3f}, throttle {:.3f}..{:.3f})",
                     kSearchSeconds, speed.min, speed.max, w.height.min, w.height.max, elevator.min, elevator.max,
                     throttle.min, throttle.max);
}

/// The check: a fresh release at the trimmed pitch with every control fixed, as `fly` flies it.
std::string checkFlight(const TrimOptions& o, double step, TrimResult& r) {
  LabWorld check(o.file, step);
  if (!check.error().empty()) return check.error();
  check.release(o.altitude, o.speed, r.throttle, true, r.pitch);
  GAircraft& c = check.aircraft();
  c.inputElevator_output = static_cast<float>(r.elevator);
  c.inputAilerons_output = static_cast<float>(r.ailerons);
  c.inputRudder_output = 0.5f;
  for (long i = std::lround(kTrimCheckSeconds / check.fixedStep()); i > 0; --i) {
    check.step();
    if (!check.finite()) return o.file + ": the check flight went non-finite";
    r.heightBand = std::max(r.heightBand, std::fabs(check.height() - o.altitude));
    r.speedBand = std::max(r.speedBand, std::fabs(check.airspeed() - o.speed));
  }
  return {};
}

}  // namespace

std::string findTrim(const TrimOptions& o, TrimResult& out) {
  out = TrimResult{};
  const double step = o.fixedStep > 0 ? o.fixedStep : kGameFixedStep;
  LabWorld w(o.file, step);
  if (!w.error().empty()) return w.error();
  const GAircraft& a = w.aircraft();
  out.name = w.root().name();
  out.weight = static_cast<double>(w.body().mass) * kGravity;

  const double dt = w.fixedStep();
  constexpr double kStartThrottle = 0.5, kStartPitch = 2;  // deg
  w.release(o.altitude, o.speed, kStartThrottle, true, kStartPitch);
  TrimPilot pilot(o.speed, o.altitude, dt);
  pilot.startThrottle(kStartThrottle);
  const auto window = static_cast<std::size_t>(std::lround(kWindow / dt));
  const long steps = std::lround(kSearchSeconds / dt);
  const long checkEvery = std::max(1L, std::lround(0.5 / dt));
  std::vector<Sample> samples;
  samples.reserve(static_cast<std::size_t>(steps));
  std::optional<Window> last;
  for (long i = 1; i <= steps; ++i) {
    pilot.write(w);
    w.step();
    if (!w.finite()) return fmt::format("{}: the search flight went non-finite at {:.2f} s", o.file, w.time());
    samples.push_back({w.airspeed(), w.vario(), w.height(), a.inputElevator_output, a.inputThrottle_output,
                       a.inputAilerons_output, w.pitch(), w.angleOfAttack(), w.drag(), w.thrust(), a.stall});
    if (a.isCrashed || w.height() < 1) {
      out.why = a.isCrashed ? fmt::format("the flight model flagged a crash at {:.1f} s ({:.0f} m up, bank {:.0f} deg)",
                                          w.time(), w.height(), w.roll())
                            : fmt::format("the aircraft came down to the ground at {:.1f} s", w.time());
      return {};
    }
    if (i % checkEvery != 0) continue;
    // Far below the height to hold: the last window tells which control ran out.
    if (w.height() < o.altitude - 50) break;
    if (samples.size() < window) continue;
    last.emplace(samples, window);
    if (last->hunting() && pilot.soften()) samples.clear();
    if (last->stuckAtStop()) break;
    if (samples.size() >= 2 * window && last->settled(o.speed, o.altitude)) {
      out.found = true;
      break;
    }
  }
  if (!last) last.emplace(samples, window);
  if (!out.found) {
    out.why = whyNoTrim(a.surfacedrives_count + a.labeled_surfacedrives_count > 0, *last, o.speed);
    return {};
  }
  out.settledAfter = w.time();
  out.elevator = last->elevator.mean();
  out.throttle = last->throttle.mean();
  out.ailerons = last->ailerons.mean();
  out.pitch = last->pitch.mean();
  out.angleOfAttack = last->alpha.mean();
  out.drag = last->drag.mean();
  out.thrust = last->thrust.mean();
  out.stall = last->stall.mean();
  return checkFlight(o, step, out);
}

int trim(const TrimOptions& o, std::FILE* out) {
  TrimResult r;
  if (std::string error = findTrim(o, r); !error.empty()) {
    std::fprintf(stderr, "windhop-lab: %s\n", error.c_str());
    return 1;
  }
  if (!r.found) {
    std::fprintf(stderr, "windhop-lab: %s: no trim for level flight at %g m/s, %g m: %s\n", o.file.c_str(), o.speed,
                 o.altitude, r.why.c_str());
    return 3;
  }
  fmt::print(out, "{}: level flight at {:g} m/s true airspeed, {:g} m (settled after {:.1f} s)\n", r.name, o.speed,
             o.altitude, r.settledAfter);
  fmt::print(out, "  elevator          {:.4f}   (0..1, 0.5 neutral)\n", r.elevator);
  fmt::print(out, "  throttle          {:.4f}   (0..1)\n", r.throttle);
  fmt::print(out, "  ailerons          {:.4f}   (wings level)\n", r.ailerons);
  fmt::print(out, "  angle of attack   {:.2f} deg (pitch {:.2f} deg)\n", r.angleOfAttack, r.pitch);
  fmt::print(out, "  drag              {:.1f} N   (lift-to-drag {:.1f}; thrust {:.1f} N; stall value {:.2f})\n", r.drag,
             r.drag > 0 ? r.weight / r.drag : 0.0, r.thrust, r.stall);
  fmt::print(out, "  check: {:g} s with these controls fixed: height within {:.2f} m, airspeed within {:.2f} m/s\n",
             kTrimCheckSeconds, r.heightBand, r.speedBand);
  fmt::print(out,
             "  fly it: windhop-lab fly {} --seconds {:g} --altitude {:g} --speed {:g} --pitch {:.2f} --elevator {:.4f} "
             "--throttle {:.4f} --aileron {:.4f}{}\n",
             o.file, kTrimCheckSeconds, o.altitude, o.speed, r.pitch, r.elevator, r.throttle, r.ailerons,
             o.fixedStep > 0 ? fmt::format(" --step {:g}", o.fixedStep) : std::string());
  return 0;
}

}  // namespace wh::lab
