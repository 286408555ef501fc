#include "flight/drives/GDrive.h"

#include "flight/aircraft/InheritedField.h"

#include <array>
#include <utility>

namespace wh {
namespace {

using Type = GDriveSettings::TDriveType;
using Source = GDriveSettings::TDrivePowerControlBy;

// Tag values end at the next underscore, so the four names with one have a
// second spelling that tags can carry.
constexpr std::array<std::pair<std::string_view, Type>, 15> kTypeNames{{
    {"basic", Type::basic},
    {"propeller", Type::propeller},
    {"rotor", Type::rotor},
    {"tailrotor", Type::tailrotor},
    {"turbofan", Type::turbofan},
    {"sin", Type::sin},
    {"cos", Type::cos},
    {"rotor_basic", Type::rotor_basic},
    {"forward_rotor2", Type::forward_rotor2},
    {"up_rotor2", Type::up_rotor2},
    {"right_rotor2", Type::right_rotor2},
    {"basicrotor", Type::rotor_basic},
    {"propeller2", Type::forward_rotor2},
    {"rotor2", Type::up_rotor2},
    {"tailrotor2", Type::right_rotor2},
}};

constexpr std::array<std::pair<std::string_view, Source>, 7> kSourceNames{{
    {"defaultvalue", Source::defaultvalue},
    {"throttle", Source::throttle},
    {"pivot", Source::pivot},
    {"elevator", Source::elevator},
    {"ailerons", Source::ailerons},
    {"rudder", Source::rudder},
    {"default", Source::defaultvalue},
}};

}  // namespace

GDrive::TDriveType GDrive::toTDriveType(std::string_view name) {
  for (const auto& [n, t] : kTypeNames)
    if (n == name) return t;
  return Type::basic;
}

std::string GDrive::fromTDriveType(TDriveType type) {
  const int v = static_cast<int>(type);
  if (v < 0 || v > static_cast<int>(Type::right_rotor2)) return "basic";
  return std::string(kTypeNames[static_cast<std::size_t>(v)].first);
}

GDrive::TDrivePowerControlBy GDrive::toTDrivePowerControlBy(std::string_view name) {
  for (const auto& [n, s] : kSourceNames)
    if (n == name) return s;
  return Source::defaultvalue;
}

std::string GDrive::fromTDrivePowerControlBy(TDrivePowerControlBy source) {
  const int v = static_cast<int>(source);
  if (v < 0 || v > static_cast<int>(Source::rudder)) return "defaultvalue";
  return std::string(kSourceNames[static_cast<std::size_t>(v)].first);
}

WH_REGISTER_COMPONENT(GDrive, [](auto& t) {
  using S = GDriveSettings;
  inheritedField(t, "lastPosition", &S::lastPosition);
  inheritedField(t, "type", &S::type);
  inheritedField(t, "drive_rpm", &S::drive_rpm);
  inheritedField(t, "drive_shaft", &S::drive_shaft);
  inheritedField(t, "drive_output", &S::drive_output);
  inheritedField(t, "powered", &S::powered);
  inheritedField(t, "poweredFactor", &S::poweredFactor);
  inheritedField(t, "poweredFactorFilter", &S::poweredFactorFilter);
  inheritedField(t, "powerControlBy", &S::powerControlBy);
  inheritedField(t, "powerControlByPivot", &S::powerControlByPivot);
  inheritedField(t, "powerCollectiveControlBy", &S::powerCollectiveControlBy);
  inheritedField(t, "powerCollectiveControlByPivot", &S::powerCollectiveControlByPivot);
  inheritedField(t, "powerCyclicForwardControlBy", &S::powerCyclicForwardControlBy);
  inheritedField(t, "powerCyclicForwardControlByPivot", &S::powerCyclicForwardControlByPivot);
  inheritedField(t, "powerCyclicSideControlBy", &S::powerCyclicSideControlBy);
  inheritedField(t, "powerCyclicSideControlByPivot", &S::powerCyclicSideControlByPivot);
  inheritedField(t, "throttleIdle", &S::throttleIdle);
  inheritedField(t, "throttleMax", &S::throttleMax);
  inheritedField(t, "throttleAfterburner", &S::throttleAfterburner);
  inheritedField(t, "throttleRpmConversionRatio", &S::throttleRpmConversionRatio);
  inheritedField(t, "throttleRpmConversionFilter", &S::throttleRpmConversionFilter);
  inheritedField(t, "theoreticalEnginePower", &S::theoreticalEnginePower);
  inheritedField(t, "theoreticalTargetRpms", &S::theoreticalTargetRpms);
  inheritedField(t, "throttleBiasOffset", &S::throttleBiasOffset);
  inheritedField(t, "throttleBiasMultiplier", &S::throttleBiasMultiplier);
  inheritedField(t, "throttleForwardRearOffset", &S::throttleForwardRearOffset);
  inheritedField(t, "throttleLeftRightOffset", &S::throttleLeftRightOffset);
  inheritedField(t, "yawForceMultiplier", &S::yawForceMultiplier);
  inheritedField(t, "dumperForceMultiplier", &S::dumperForceMultiplier);
  inheritedField(t, "commonFilter", &S::commonFilter);
  inheritedField(t, "pitchFilter", &S::pitchFilter);
  inheritedField(t, "rollFilter", &S::rollFilter);
  inheritedField(t, "yawFilter", &S::yawFilter);
  inheritedField(t, "dumperFilter", &S::dumperFilter);
  inheritedField(t, "bladeNumber", &S::bladeNumber);
  inheritedField(t, "bladeMass", &S::bladeMass);
  inheritedField(t, "bladeLength", &S::bladeLength);
  inheritedField(t, "bladeWidthMin", &S::bladeWidthMin);
  inheritedField(t, "bladeWidthMax", &S::bladeWidthMax);
  inheritedField(t, "bladeDepth", &S::bladeDepth);
  inheritedField(t, "bladeAngleYaw", &S::bladeAngleYaw);
  inheritedField(t, "bladeAnglePitch", &S::bladeAnglePitch);
  inheritedField(t, "bladeShapeCoefficient", &S::bladeShapeCoefficient);
  inheritedField(t, "bladeWashEnabled", &S::bladeWashEnabled);
  inheritedField(t, "bladeWashSpeed", &S::bladeWashSpeed);
  inheritedField(t, "bladeWashRadiusNormal", &S::bladeWashRadiusNormal);
  inheritedField(t, "bladeWashRadiusTangent", &S::bladeWashRadiusTangent);
  inheritedField(t, "bladeWashFactor", &S::bladeWashFactor);
  inheritedField(t, "bladeWashSpread", &S::bladeWashSpread);
  inheritedField(t, "rotorGyroscopicLastUp", &S::rotorGyroscopicLastUp);
  inheritedField(t, "rotorGyroscopicCoefficient", &S::rotorGyroscopicCoefficient);
  inheritedField(t, "rotorCollectiveBias", &S::rotorCollectiveBias);
  inheritedField(t, "rotorCollectiveCoefficient", &S::rotorCollectiveCoefficient);
  inheritedField(t, "rotorCyclicForwardCoefficient", &S::rotorCyclicForwardCoefficient);
  inheritedField(t, "rotorCyclicSideCoefficient", &S::rotorCyclicSideCoefficient);
  inheritedField(t, "rotorAutorotationCoefficient", &S::rotorAutorotationCoefficient);
  inheritedField(t, "basicRotorTailOffset", &S::basicRotorTailOffset);
  inheritedField(t, "basicRotorBladeForcePoint", &S::basicRotorBladeForcePoint);
  inheritedField(t, "basicRotorAirdensityBias", &S::basicRotorAirdensityBias);
  inheritedField(t, "basicRotorAirdensityExp", &S::basicRotorAirdensityExp);
  inheritedField(t, "overspeedPitchFactor", &S::overspeedPitchFactor);
  inheritedField(t, "overspeedPitchFactorExponent", &S::overspeedPitchFactorExponent);
  inheritedField(t, "overspeedPitchFactorAtSpeed", &S::overspeedPitchFactorAtSpeed);
  inheritedField(t, "overspeedPitchFactorMin", &S::overspeedPitchFactorMin);
  inheritedField(t, "overspeedPitchFactorMax", &S::overspeedPitchFactorMax);
  inheritedField(t, "overspeedPitchFactorOffsetSpeed", &S::overspeedPitchFactorOffsetSpeed);
  inheritedField(t, "overspeedPitchFactorOffsetValue", &S::overspeedPitchFactorOffsetValue);
  inheritedField(t, "overspeedPitchFactorMultiplier", &S::overspeedPitchFactorMultiplier);
  inheritedField(t, "overspeedPitchFactorVibration", &S::overspeedPitchFactorVibration);
  inheritedField(t, "overspeedPitchFactorVibratorId", &S::overspeedPitchFactorVibratorId);
  inheritedField(t, "overspeedRollFactor", &S::overspeedRollFactor);
  inheritedField(t, "overspeedRollFactorExponent", &S::overspeedRollFactorExponent);
  inheritedField(t, "overspeedRollFactorAtSpeed", &S::overspeedRollFactorAtSpeed);
  inheritedField(t, "overspeedRollFactorMin", &S::overspeedRollFactorMin);
  inheritedField(t, "overspeedRollFactorMax", &S::overspeedRollFactorMax);
  inheritedField(t, "overspeedRollFactorOffsetSpeed", &S::overspeedRollFactorOffsetSpeed);
  inheritedField(t, "overspeedRollFactorOffsetValue", &S::overspeedRollFactorOffsetValue);
  inheritedField(t, "overspeedRollFactorMultiplier", &S::overspeedRollFactorMultiplier);
  inheritedField(t, "overspeedRollFactorVibration", &S::overspeedRollFactorVibration);
  inheritedField(t, "overspeedRollFactorVibratorId", &S::overspeedRollFactorVibratorId);
  inheritedField(t, "overspeedYawFactor", &S::overspeedYawFactor);
  inheritedField(t, "overspeedYawFactorExponent", &S::overspeedYawFactorExponent);
  inheritedField(t, "overspeedYawFactorAtSpeed", &S::overspeedYawFactorAtSpeed);
  inheritedField(t, "overspeedYawFactorMin", &S::overspeedYawFactorMin);
  inheritedField(t, "overspeedYawFactorMax", &S::overspeedYawFactorMax);
  inheritedField(t, "overspeedYawFactorOffsetSpeed", &S::overspeedYawFactorOffsetSpeed);
  inheritedField(t, "overspeedYawFactorOffsetValue", &S::overspeedYawFactorOffsetValue);
  inheritedField(t, "overspeedYawFactorMultiplier", &S::overspeedYawFactorMultiplier);
  inheritedField(t, "overspeedYawFactorVibration", &S::overspeedYawFactorVibration);
  inheritedField(t, "overspeedYawFactorVibratorId", &S::overspeedYawFactorVibratorId);
  inheritedField(t, "climbReductionWithSpeed", &S::climbReductionWithSpeed);
  inheritedField(t, "climbReductionWithSpeedAtSpeed", &S::climbReductionWithSpeedAtSpeed);
  inheritedField(t, "climbReductionWithVerticalSpeed", &S::climbReductionWithVerticalSpeed);
  inheritedField(t, "climbReductionWithVerticalSpeedAtSpeed", &S::climbReductionWithVerticalSpeedAtSpeed);
  inheritedField(t, "pitchReductionWithRollSpeed", &S::pitchReductionWithRollSpeed);
  inheritedField(t, "pitchReductionWithRollSpeedAtSpeed", &S::pitchReductionWithRollSpeedAtSpeed);
  inheritedField(t, "pitchReductionWithMassFactor", &S::pitchReductionWithMassFactor);
  inheritedField(t, "rollReductionWithRollSpeed", &S::rollReductionWithRollSpeed);
  inheritedField(t, "rollReductionWithRollSpeedAtSpeed", &S::rollReductionWithRollSpeedAtSpeed);
  inheritedField(t, "rollReductionWithRollSpeedSmooth", &S::rollReductionWithRollSpeedSmooth);
  inheritedField(t, "rollReductionWithMassFactor", &S::rollReductionWithMassFactor);
  inheritedField(t, "rollReductionWithSpeed", &S::rollReductionWithSpeed);
  inheritedField(t, "rollReductionWithSpeedAtSpeed", &S::rollReductionWithSpeedAtSpeed);
  inheritedField(t, "rollReductionWithSpeedSmooth", &S::rollReductionWithSpeedSmooth);
  inheritedField(t, "basicRotorVariationMultiplier", &S::basicRotorVariationMultiplier);
  inheritedField(t, "basicRotorVelocityFactor", &S::basicRotorVelocityFactor);
  inheritedField(t, "basicRotorProjectedVelocityFactor", &S::basicRotorProjectedVelocityFactor);
  inheritedField(t, "basicRotorProjectedVelocityMultiplier", &S::basicRotorProjectedVelocityMultiplier);
  inheritedField(t, "basicRotorProjectedVelocityForwardOffset", &S::basicRotorProjectedVelocityForwardOffset);
  inheritedField(t, "basicRotorProjectedVelocityRearOffset", &S::basicRotorProjectedVelocityRearOffset);
  inheritedField(t, "basicRotorProjectedVelocityLeftOffset", &S::basicRotorProjectedVelocityLeftOffset);
  inheritedField(t, "basicRotorProjectedVelocityRightOffset", &S::basicRotorProjectedVelocityRightOffset);
});
WH_REGISTER_ALIAS("GSurfaceDrive", "GDrive")

}  // namespace wh
