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
#include "engine/core/TypeRegistry.h"
#include "flight/tags/TagKey.h"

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

  /// The record's fields in scene-file order, each with how a node-name tag
  /// sets it (flight/tags/TagKey.h); `untagged`: running state, or set by a
  /// flag or a key of its own rule (the axis flags, `axisN`).
  template <typename F>
  static void fields(F&& f) {
    using S = GPivotSettings;
    using K = TagKey;
    constexpr K untagged = K::none();
    f("id", &S::id, untagged);
    f("rotationPivotAxis", &S::rotationPivotAxis, untagged);
    f("rotationAroundForwardOffset", &S::rotationAroundForwardOffset,
      K::after("offsetfwd", "offsetforward", "fwdoffset", "forwardoffset"));
    f("rotationAroundRightOffset", &S::rotationAroundRightOffset, K::after("offsetright", "rightoffset"));
    f("rotationAroundUpOffset", &S::rotationAroundUpOffset, K::after("offsetup", "upoffset"));
    f("ch1Source", &S::ch1Source, untagged);
    f("ch1SourceName", &S::ch1SourceName, K::own());
    f("ch1PivotAngleWhenMin", &S::ch1PivotAngleWhenMin, K::after("axis1min"));
    f("ch1PivotAngleWhenMax", &S::ch1PivotAngleWhenMax, K::after("axis1max"));
    f("ch1PivotTurnsPerUnit", &S::ch1PivotTurnsPerUnit, K::after("axis1mul"));
    f("ch2Source", &S::ch2Source, untagged);
    f("ch2SourceName", &S::ch2SourceName, K::own());
    f("ch2PivotAngleWhenMin", &S::ch2PivotAngleWhenMin, K::after("axis2min"));
    f("ch2PivotAngleWhenMax", &S::ch2PivotAngleWhenMax, K::after("axis2max"));
    f("ch2PivotTurnsPerUnit", &S::ch2PivotTurnsPerUnit, K::after("axis2mul"));
    f("ch3Source", &S::ch3Source, untagged);
    f("ch3SourceName", &S::ch3SourceName, K::own());
    f("ch3PivotAngleWhenMin", &S::ch3PivotAngleWhenMin, K::after("axis3min"));
    f("ch3PivotAngleWhenMax", &S::ch3PivotAngleWhenMax, K::after("axis3max"));
    f("ch3PivotTurnsPerUnit", &S::ch3PivotTurnsPerUnit, K::after("axis3mul"));
    f("localEulerAngles", &S::localEulerAngles, untagged);
    f("limitMin", &S::limitMin, K::after("min"));
    f("limitMax", &S::limitMax, K::after("max"));
  }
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
