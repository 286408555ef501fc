#pragma once
// The enumerations of GAircraft, in a header of their own so that the
// aircraft's bases (GAircraftInput) can use them before GAircraft is complete.
// GAircraft re-exports each one: write GAircraft::TAxisSource and so on.
// Scene files give a value by its name ("inv_axis") or by its number.
#include "engine/core/EnumNames.h"

namespace wh {

struct GAircraftTypes {
  /// Where a control channel's value comes from.
  enum class TAxisSource : int {
    none = 0,
    keys = 1,
    keys_exp = 2,
    axis = 3,
    inv_axis = 4,
    axis_exp = 5,
    inv_axis_exp = 6,
    user = 7,
    mix = 8,
    mix_exp = 9,
    inv_mix = 10,
    inv_mix_exp = 11,
  };
  /// Which stick channel's own sensitivity coefficient applies.
  enum class TSensivityChannel : int { none = 0, elevator = 1, ailerons = 2, rudder = 3 };
  /// How an element's velocity through the air is found.
  enum class TSurfaceMethod : int {
    bodyPointVelocity = 0,
    bodyPointVelocityWithPropwash = 1,
    deltaFiltered = 2,
    deltaFilteredWithPropwash = 3,
  };
  enum class TGroundEffectType : int {
    none = 0,
    airplane = 1,
    airplanesoft = 2,
    airplanesoft2 = 3,
    helicopter = 4,
    helicoptersoft = 5,
    hovercraft = 6,
  };
  /// none: no crash detection; airplane: detect; helicopter: detect and stop all forces once crashed.
  enum class TCrashType : int { none = 0, airplane = 1, helicopter = 2 };
};

}  // namespace wh

WH_ENUM_NAMES(wh::GAircraftTypes::TAxisSource,
              {{wh::GAircraftTypes::TAxisSource::none, "none"},
               {wh::GAircraftTypes::TAxisSource::keys, "keys"},
               {wh::GAircraftTypes::TAxisSource::keys_exp, "keys_exp"},
               {wh::GAircraftTypes::TAxisSource::axis, "axis"},
               {wh::GAircraftTypes::TAxisSource::inv_axis, "inv_axis"},
               {wh::GAircraftTypes::TAxisSource::axis_exp, "axis_exp"},
               {wh::GAircraftTypes::TAxisSource::inv_axis_exp, "inv_axis_exp"},
               {wh::GAircraftTypes::TAxisSource::user, "user"},
               {wh::GAircraftTypes::TAxisSource::mix, "mix"},
               {wh::GAircraftTypes::TAxisSource::mix_exp, "mix_exp"},
               {wh::GAircraftTypes::TAxisSource::inv_mix, "inv_mix"},
               {wh::GAircraftTypes::TAxisSource::inv_mix_exp, "inv_mix_exp"}})
WH_ENUM_NAMES(wh::GAircraftTypes::TSensivityChannel,
              {{wh::GAircraftTypes::TSensivityChannel::none, "none"},
               {wh::GAircraftTypes::TSensivityChannel::elevator, "elevator"},
               {wh::GAircraftTypes::TSensivityChannel::ailerons, "ailerons"},
               {wh::GAircraftTypes::TSensivityChannel::rudder, "rudder"}})
WH_ENUM_NAMES(wh::GAircraftTypes::TSurfaceMethod,
              {{wh::GAircraftTypes::TSurfaceMethod::bodyPointVelocity, "bodyPointVelocity"},
               {wh::GAircraftTypes::TSurfaceMethod::bodyPointVelocityWithPropwash, "bodyPointVelocityWithPropwash"},
               {wh::GAircraftTypes::TSurfaceMethod::deltaFiltered, "deltaFiltered"},
               {wh::GAircraftTypes::TSurfaceMethod::deltaFilteredWithPropwash, "deltaFilteredWithPropwash"}})
WH_ENUM_NAMES(wh::GAircraftTypes::TGroundEffectType,
              {{wh::GAircraftTypes::TGroundEffectType::none, "none"},
               {wh::GAircraftTypes::TGroundEffectType::airplane, "airplane"},
               {wh::GAircraftTypes::TGroundEffectType::airplanesoft, "airplanesoft"},
               {wh::GAircraftTypes::TGroundEffectType::airplanesoft2, "airplanesoft2"},
               {wh::GAircraftTypes::TGroundEffectType::helicopter, "helicopter"},
               {wh::GAircraftTypes::TGroundEffectType::helicoptersoft, "helicoptersoft"},
               {wh::GAircraftTypes::TGroundEffectType::hovercraft, "hovercraft"}})
WH_ENUM_NAMES(wh::GAircraftTypes::TCrashType, {{wh::GAircraftTypes::TCrashType::none, "none"},
                                               {wh::GAircraftTypes::TCrashType::airplane, "airplane"},
                                               {wh::GAircraftTypes::TCrashType::helicopter, "helicopter"}})
