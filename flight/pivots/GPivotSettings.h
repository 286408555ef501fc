#pragma once
// The settings and state of one pivot: a node the flight model turns about
// one of its own axes every fixed step (a control surface following the
// stick, a gear leg following the gear channel, a propeller following the
// shaft, an instrument needle following a gauge). Shared by the GPivot
// component and the LabeledSurfacePivotDesc record made from a node named
// with "_pivot_" (flight/tags/TAGS.md lists its tags). Angles in degrees.
//
// Up to three channels are mixed into one angle. Channel N contributes, with
// m = chNPivotAngleWhenMin, M = chNPivotAngleWhenMax, u = chNPivotTurnsPerUnit:
//  - none (or a value outside 1..16): 0;  dummy: m;
//  - elevator, ailerons, rudder, gearsdown, flapsdown, brakes, throttle:
//    m + (M − m) × u × v, v the channel's output (0..1);
//  - engine: the drives' shaft angle (gaugesShaft_output), unscaled;
//  - altimeter, vario, rpm, velocity, heading, gs: (v − m) × 360 × u with v
//    the gauge, so u turns a gauge unit into full needle turns and m is the
//    gauge value shown as angle 0;
//  - any: v = the named value chNSourceName (GPivot::getAnyPivot); as a gauge
//    when m and M are equal (within 1e-6), else m + v × (M − m) × u.
// The sum is limited to [limitMin, limitMax], published under `id` and set as
// the node's local rotation about `rotationPivotAxis`, on top of the fixed
// offsets about the other two axes.
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

#include <string>

namespace wh {

struct GPivotSettings {
  /// The node axis a pivot turns about (its local +Z, +X or +Y).
  enum class TAxisOrientation : int { forward = 0, right = 1, up = 2 };
  /// What a pivot channel follows (names: GPivot::fromTAxisSource).
  enum class TAxisSource : int {
    none = 0,
    dummy = 1,
    any = 2,
    elevator = 3,
    ailerons = 4,
    rudder = 5,
    gearsdown = 6,
    flapsdown = 7,
    brakes = 8,
    engine = 9,
    throttle = 10,
    altimeter = 11,
    vario = 12,
    rpm = 13,
    velocity = 14,
    heading = 15,
    gs = 16,
  };

  std::string id;  ///< name under which the angle is published (empty for labeled pivots)
  TAxisOrientation rotationPivotAxis = TAxisOrientation::right;
  float rotationAroundForwardOffset = 0.0f;  ///< deg, fixed local angle about forward
  float rotationAroundRightOffset = 0.0f;    ///< deg, fixed local angle about right
  float rotationAroundUpOffset = 0.0f;       ///< deg, fixed local angle about up

  TAxisSource ch1Source = TAxisSource::none;
  std::string ch1SourceName = "none";    ///< named value read when ch1Source is `any`
  float ch1PivotAngleWhenMin = 0.0f;     ///< deg at input 0; gauge value shown as 0 for gauges
  float ch1PivotAngleWhenMax = 0.0f;     ///< deg at input 1
  float ch1PivotTurnsPerUnit = 1.0f;     ///< factor on the input (turns per gauge unit for gauges)
  TAxisSource ch2Source = TAxisSource::none;
  std::string ch2SourceName = "none";
  float ch2PivotAngleWhenMin = 0.0f;
  float ch2PivotAngleWhenMax = 0.0f;
  float ch2PivotTurnsPerUnit = 1.0f;
  TAxisSource ch3Source = TAxisSource::none;
  std::string ch3SourceName = "none";
  float ch3PivotAngleWhenMin = 0.0f;
  float ch3PivotAngleWhenMax = 0.0f;
  float ch3PivotTurnsPerUnit = 1.0f;

  Vec3 localEulerAngles{0.0f};  ///< deg (about right, up, forward), the last local rotation set
  float limitMin = -1000000000.0f;  ///< deg, lower limit of the summed angle
  float limitMax = 1000000000.0f;   ///< deg, upper limit of the summed angle
};

}  // namespace wh

WH_ENUM_NAMES(wh::GPivotSettings::TAxisOrientation,
              {{wh::GPivotSettings::TAxisOrientation::forward, "forward"},
               {wh::GPivotSettings::TAxisOrientation::right, "right"},
               {wh::GPivotSettings::TAxisOrientation::up, "up"}})
WH_ENUM_NAMES(wh::GPivotSettings::TAxisSource,
              {{wh::GPivotSettings::TAxisSource::none, "none"},
               {wh::GPivotSettings::TAxisSource::dummy, "dummy"},
               {wh::GPivotSettings::TAxisSource::any, "any"},
               {wh::GPivotSettings::TAxisSource::elevator, "elevator"},
               {wh::GPivotSettings::TAxisSource::ailerons, "ailerons"},
               {wh::GPivotSettings::TAxisSource::rudder, "rudder"},
               {wh::GPivotSettings::TAxisSource::gearsdown, "gearsdown"},
               {wh::GPivotSettings::TAxisSource::flapsdown, "flapsdown"},
               {wh::GPivotSettings::TAxisSource::brakes, "brakes"},
               {wh::GPivotSettings::TAxisSource::engine, "engine"},
               {wh::GPivotSettings::TAxisSource::throttle, "throttle"},
               {wh::GPivotSettings::TAxisSource::altimeter, "altimeter"},
               {wh::GPivotSettings::TAxisSource::vario, "vario"},
               {wh::GPivotSettings::TAxisSource::rpm, "rpm"},
               {wh::GPivotSettings::TAxisSource::velocity, "velocity"},
               {wh::GPivotSettings::TAxisSource::heading, "heading"},
               {wh::GPivotSettings::TAxisSource::gs, "gs"}})
