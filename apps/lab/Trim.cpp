#include "Trim.h"

#include "Envelope.h"
#include "LabWorld.h"

#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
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
  double speed, climb, height, elevator, throttle, ailerons, pitch, alpha, drag, stall;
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
std::string whyNoTrim(bool engines, const Span& speed, const Span& elevator, const Span& throttle, const Span& stall,
                      const Span& alpha, const Span& height, double target) {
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
  if (throttle.mean() < 0.02 && speed.mean() > target)
    return fmt::format("even at idle the thrust holds level flight above {:g} m/s (about {:.1f} m/s)", target,
                       speed.mean());
  return fmt::format("the flight did not settle within {:g} s (airspeed {:.1f}..{:.1f} m/s, height {:.1f}..{:.1f} m, "
                     "elevator {:.3f}..{:.3f}, throttle {:.3f}..{:.3f})",
                     kSearchSeconds, speed.min, speed.max, height.min, height.max, elevator.min, elevator.max,
                     throttle.min, throttle.max);
}

}  // namespace

std::string findTrim(const TrimOptions& o, TrimResult& out) {
  out = TrimResult{};
  const double step = o.fixedStep > 0 ? o.fixedStep : kGameFixedStep;
  LabWorld w(o.file, step);
  if (!w.error().empty()) return w.error();
  out.name = w.root().name();
  out.weight = static_cast<double>(w.body().mass) * kGravity;

  const double dt = w.fixedStep();
  const double startThrottle = 0.5;
  w.release(o.altitude, o.speed, startThrottle, true, 2);
  TrimPilot pilot(o.speed, o.altitude, dt);
  pilot.startThrottle(startThrottle);
  const auto window = static_cast<std::size_t>(std::lround(kWindow / dt));
  const long steps = std::lround(kSearchSeconds / dt);
  const long checkEvery = std::max(1L, std::lround(0.5 / dt));
  std::vector<Sample> samples;
  samples.reserve(static_cast<std::size_t>(steps));
  Span speed, climb, height, elevator, throttle, ailerons, pitch, alpha, drag, stall;
  bool settled = false;
  for (long i = 1; i <= steps && !settled; ++i) {
    pilot.write(w);
    w.step();
    if (!w.finite()) return o.file + ": the search flight went non-finite at " + fmt::format("{:.2f} s", w.time());
    const GAircraft& a = w.aircraft();
    samples.push_back({w.airspeed(), w.vario(), w.height(), a.inputElevator_output, a.inputThrottle_output,
                       a.inputAilerons_output, w.pitch(), w.angleOfAttack(), w.drag(), a.stall});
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
    speed = climb = height = elevator = throttle = ailerons = pitch = alpha = drag = stall = Span{};
    // The window's first half: what still moves differs from the whole window's mean.
    Span elevatorEarly, throttleEarly, speedEarly, heightEarly;
    for (std::size_t j = samples.size() - window; j < samples.size(); ++j) {
      const Sample& s = samples[j];
      if (j < samples.size() - window / 2) {
        elevatorEarly.add(s.elevator), throttleEarly.add(s.throttle);
        speedEarly.add(s.speed), heightEarly.add(s.height);
      }
      speed.add(s.speed), climb.add(s.climb), height.add(s.height), elevator.add(s.elevator);
      throttle.add(s.throttle), ailerons.add(s.ailerons), pitch.add(s.pitch), alpha.add(s.alpha);
      drag.add(s.drag), stall.add(s.stall);
    }
    // The elevator swinging from stop to stop: the pitch loop is too stiff for this aircraft at this step.
    if (elevator.max > 0.99 && elevator.min < 0.01 && pilot.soften()) samples.clear();
    // A control held at its stop for the whole window while the flight has stopped changing: it ran out.
    const bool atStop = elevator.min > 0.999 || elevator.max < 0.001 || throttle.min > 0.999 || throttle.max < 0.001;
    if (atStop && std::fabs(speedEarly.mean() - speed.mean()) < 0.02 && std::fabs(heightEarly.mean() - height.mean()) < 0.2)
      break;
    if (samples.size() < 2 * window) continue;
    settled = std::max(speed.max - o.speed, o.speed - speed.min) < kSpeedTolerance &&
              std::max(climb.max, -climb.min) < kClimbTolerance &&
              std::max(height.max - o.altitude, o.altitude - height.min) < kHeightTolerance &&
              std::fabs(elevatorEarly.mean() - elevator.mean()) < kControlDrift &&
              std::fabs(throttleEarly.mean() - throttle.mean()) < kControlDrift &&
              elevator.min > 0.001 && elevator.max < 0.999 && throttle.max < 0.999 && throttle.min > 0.001;
  }
  if (!settled) {
    const GAircraft& a = w.aircraft();
    out.why = whyNoTrim(a.surfacedrives_count + a.labeled_surfacedrives_count > 0, speed, elevator, throttle, stall,
                        alpha, height, o.speed);
    return {};
  }
  out.found = true;
  out.settledAfter = w.time();
  out.elevator = elevator.mean();
  out.throttle = throttle.mean();
  out.ailerons = ailerons.mean();
  out.pitch = pitch.mean();
  out.angleOfAttack = alpha.mean();
  out.drag = drag.mean();
  out.stall = stall.mean();

  // The check: a fresh release at the trimmed pitch with every control fixed, as `fly` flies it.
  LabWorld check(o.file, step);
  check.release(o.altitude, o.speed, out.throttle, true, out.pitch);
  GAircraft& c = check.aircraft();
  c.inputElevator_output = static_cast<float>(out.elevator);
  c.inputAilerons_output = static_cast<float>(out.ailerons);
  c.inputRudder_output = 0.5f;
  for (long i = std::lround(kTrimCheckSeconds / dt); i > 0; --i) {
    check.step();
    if (!check.finite()) return o.file + ": the check flight went non-finite";
    out.heightBand = std::max(out.heightBand, std::fabs(check.height() - o.altitude));
    out.speedBand = std::max(out.speedBand, std::fabs(check.airspeed() - o.speed));
  }
  return {};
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
  fmt::print(out, "  drag              {:.1f} N   (lift-to-drag {:.1f}; stall value {:.2f})\n", r.drag,
             r.drag > 0 ? r.weight / r.drag : 0.0, r.stall);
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
