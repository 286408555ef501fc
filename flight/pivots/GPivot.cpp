/*
 * Mixes up to three input channels into one angle and turns a node by it. Each step, pose() calls
 * pivotAngle(), which sums three channelAngle() results and limits the total; pose() then
 * publishes the angle by name and rotates the node. Published angles land in the same table that
 * `any` channels read, so one pivot can follow another, and the order of posing decides whether it
 * sees this step's angle or the last one.
 */
#include "flight/pivots/GPivot.h"
#include "flight/pivots/NamedValues.h"

#include "engine/core/Node.h"
#include "flight/aircraft/InheritedField.h"

#include "flight/aircraft/FlightSystem.h"

#include <cmath>

namespace wh {
namespace {

using Source = GPivotSettings::TAxisSource;

/// Contribution (deg) of one channel.
float channelAngle(Source source, const std::string& sourceName, float m, float M, float u, const GPivotInputs& in) {
  // The factor u stretches the span but not the start: with m = -20, M = 20 and u = 1, an input of
  // 0.5 gives 0; with u = 2 it already gives 20.
  auto scaled = [&](float v) { return m + (M - m) * u * v; };
  // M plays no part here. With m = 0 and u = 0.001, a gauge value of 250 gives 90 degrees.
  auto gauge = [&](float v) { return (v - m) * 360.0f * u; };
  switch (source) {
    case Source::dummy: return m;
    case Source::any: {
      const float v = in.named ? in.named->get(sourceName) : GPivot::getAnyPivot(sourceName);
      // With equal ends the span is zero and the input would have no effect, so that setting
      // selects the gauge formula instead.
      return std::fabs(M - m) < 0.000001f ? gauge(v) : m + v * (M - m) * u;
    }
    case Source::elevator: return scaled(in.elevator);
    case Source::ailerons: return scaled(in.ailerons);
    case Source::rudder: return scaled(in.rudder);
    case Source::gearsdown: return scaled(in.gears);
    case Source::flapsdown: return scaled(in.flaps);
    case Source::brakes: return scaled(in.brakes);
    case Source::throttle: return scaled(in.throttle);
    case Source::engine: return in.shaft;
    case Source::altimeter: return gauge(in.altimeter);
    case Source::vario: return gauge(in.vario);
    case Source::rpm: return gauge(in.rpm);
    case Source::velocity: return gauge(in.airspeed);
    case Source::heading: return gauge(in.heading);
    case Source::gs: return gauge(in.gs);
    default: return 0.0f;  // none, and values outside the enumeration
  }
}

}  // namespace

bool GPivot::setAnyPivot(std::string_view name, float value) {
  FlightSystem* f = FlightSystem::find();
  return f && f->anyPivots.set(name, value);
}

float GPivot::getAnyPivot(std::string_view name) {
  const FlightSystem* f = FlightSystem::find();
  return f ? f->anyPivots.get(name) : 0.0f;
}

bool GPivot::delAnyPivot(std::string_view name) {
  FlightSystem* f = FlightSystem::find();
  return f && f->anyPivots.remove(name);
}

GPivot::TAxisSource GPivot::toTAxisSource(std::string_view text) {
  struct Word {
    std::string_view text;
    TAxisSource source;
  };
  static constexpr Word kWords[] = {
      {"none", TAxisSource::none},         {"dummy", TAxisSource::dummy},
      {"elevator", TAxisSource::elevator}, {"elevators", TAxisSource::elevator},
      {"aileron", TAxisSource::ailerons},  {"ailerons", TAxisSource::ailerons},
      {"rudder", TAxisSource::rudder},     {"gears", TAxisSource::gearsdown},
      {"gearsdown", TAxisSource::gearsdown}, {"flaps", TAxisSource::flapsdown},
      {"flapsdown", TAxisSource::flapsdown}, {"brakes", TAxisSource::brakes},
      {"engine", TAxisSource::engine},     {"throttle", TAxisSource::throttle},
      {"altimeter", TAxisSource::altimeter}, {"vario", TAxisSource::vario},
      {"rpm", TAxisSource::rpm},           {"velocity", TAxisSource::velocity},
      {"heading", TAxisSource::heading},   {"gs", TAxisSource::gs},
  };
  // Unmatched text is no error: "rudders" or "Flaps" becomes `any`, and a channel set up that way
  // reads 0 until something publishes that name.
  for (const Word& w : kWords)
    if (w.text == text) return w.source;
  return TAxisSource::any;
}

std::string GPivot::fromTAxisSource(TAxisSource source) {
  for (auto& [value, name] : EnumNames<TAxisSource>::names())
    if (value == source) return name;
  return "any";
}

float GPivot::pivotAngle(const GPivotSettings& p, const GPivotInputs& in) {
  const float a = channelAngle(p.ch1Source, p.ch1SourceName, p.ch1PivotAngleWhenMin, p.ch1PivotAngleWhenMax,
                               p.ch1PivotTurnsPerUnit, in) +
                  channelAngle(p.ch2Source, p.ch2SourceName, p.ch2PivotAngleWhenMin, p.ch2PivotAngleWhenMax,
                               p.ch2PivotTurnsPerUnit, in) +
                  channelAngle(p.ch3Source, p.ch3SourceName, p.ch3PivotAngleWhenMin, p.ch3PivotAngleWhenMax,
                               p.ch3PivotTurnsPerUnit, in);
  // Only the sum is limited, so channels may offset each other first: 30 and -15 with a limit of
  // 20 give 15, not 5.
  return clamp(a, p.limitMin, p.limitMax);
}

float GPivot::pose(GPivotSettings& p, Node& node, const GPivotInputs& in) {
  const float a = pivotAngle(p, in);
  if (in.named)
    in.named->set(p.id, a);
  else
    setAnyPivot(p.id, a);
  // Starting from the offsets on each call keeps the angle from accumulating over steps. The
  // offset about the turning axis itself is added too, but the published angle contains no offset.
  Vec3 e{p.rotationAroundRightOffset, p.rotationAroundUpOffset, p.rotationAroundForwardOffset};
  switch (p.rotationPivotAxis) {
    case TAxisOrientation::forward: e.z += a; break;
    case TAxisOrientation::up: e.y += a; break;
    default: e.x += a; break;  // right
  }
  p.localEulerAngles = e;
  node.setLocalEulerAngles(e);
  return a;
}

WH_REGISTER_COMPONENT(GPivot, [](auto& t) { inheritedFields<GPivotSettings>(t); });
WH_REGISTER_ALIAS("GSurfacePivot", "GPivot")

}  // namespace wh
