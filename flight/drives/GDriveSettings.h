#pragma once
// The settings and state of one drive (engine with propeller, jet, main rotor,
// tail rotor, or a decorative shaft), shared by the GDrive component and the
// LabeledSurfaceDriveDesc record that discovery makes from a node named with
// "_drive_" or "_engine_" (the keys of such names: GDrive.h).
//
// Units: engine speeds (`drive_rpm`) in revolutions per minute; the shaft
// (`drive_shaft`) in revolutions; blade lengths and widths in m; angles in
// degrees; masses in kg; speeds in world units/s. The engine "level" of the
// throttle map (throttleIdle … throttleAfterburner) has no unit: rpm = level ×
// throttleRpmConversionRatio. Filter weights are per fixed step:
// v = v × (1 − w) + t × w.
//
// Fields marked "stored" are read from tags and kept for scenes but drive
// nothing; the basicRotor…, overspeed…, climbReduction…, …Reduction… and
// throttleBias… settings belong to the basic rotor (type rotor_basic).
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "flight/tags/TagKey.h"

#include <string>

namespace wh {

class LineRenderer;

struct GDriveSettings {
  enum class TDriveType : int {
    basic = 0,           ///< force = engine speed, along the node's forward axis
    propeller = 1,       ///< propeller blade model, force along forward
    rotor = 2,           ///< main rotor: collective, cyclic, four lift points, gyroscopic coupling
    tailrotor = 3,       ///< tail rotor, force along the node's right axis
    turbofan = 4,        ///< force = engine speed, along forward
    sin = 5,             ///< no force; publishes sin(shaft)
    cos = 6,             ///< no force; publishes cos(shaft)
    rotor_basic = 7,     ///< simplified helicopter rotor; node-configured drives only
    forward_rotor2 = 8,  ///< stored; no behaviour
    up_rotor2 = 9,       ///< stored; no behaviour
    right_rotor2 = 10,   ///< stored; no behaviour
  };
  /// Source of a drive's power (or cyclic) input.
  enum class TDrivePowerControlBy : int {
    defaultvalue = 0,  ///< power: rudder for tailrotor/right_rotor2, else throttle; cyclics: elevator / ailerons
    throttle = 1,
    pivot = 2,  ///< the named value …ControlByPivot
    elevator = 3,
    ailerons = 4,
    rudder = 5,
  };

  Vec3 lastPosition{0};  ///< world units, node position at the end of the last step
  TDriveType type = TDriveType::basic;
  float drive_rpm = 0.0f;     ///< rpm, engine speed
  float drive_shaft = 0.0f;   ///< revolutions, kept within ±3,600,000
  float drive_output = 0.0f;  ///< N (× globalSimulationScale when applied), force value of this step
  bool powered = true;        ///< engine switched on; toggled by inputThrottleKeyForEngineToggle
  float poweredFactor = 0.0f;          ///< 0..1, filtered on/off factor of the basic rotor
  float poweredFactorFilter = 0.005f;  ///< weight per step of poweredFactor
  TDrivePowerControlBy powerControlBy = TDrivePowerControlBy::defaultvalue;
  std::string powerControlByPivot;  ///< named value read when powerControlBy is pivot
  TDrivePowerControlBy powerCollectiveControlBy = TDrivePowerControlBy::defaultvalue;  ///< stored
  std::string powerCollectiveControlByPivot;                                           ///< stored
  TDrivePowerControlBy powerCyclicForwardControlBy = TDrivePowerControlBy::defaultvalue;
  std::string powerCyclicForwardControlByPivot;
  TDrivePowerControlBy powerCyclicSideControlBy = TDrivePowerControlBy::defaultvalue;
  std::string powerCyclicSideControlByPivot;
  float throttleIdle = 0.0f;          ///< level at power input 0
  float throttleMax = 1.0f;           ///< level at power input 1; rotor and tail-rotor target level
  float throttleAfterburner = 1.4f;   ///< level at power input 2
  float throttleRpmConversionRatio = 1.0f;     ///< rpm per level
  float throttleRpmConversionFilter = 0.005f;  ///< weight per step of drive_rpm towards its target
  float theoreticalTargetRpms = 700.0f;        ///< rpm, nominal speed of the basic rotor
  float theoreticalEnginePower = 1000.0f;      ///< stored
  float throttleBiasOffset = 0.05f;
  float throttleBiasMultiplier = 1.1f;
  float throttleForwardRearOffset = -1.1f;
  float throttleLeftRightOffset = 0.0f;
  float yawForceMultiplier = 50000.0f;
  float dumperForceMultiplier = 0.875f;
  float commonFilter = 0.9f;
  float pitchFilter = 0.1f;
  float rollFilter = 0.1f;
  float yawFilter = 0.1f;
  float dumperFilter = 0.1f;
  float bladeMass = 1.0f;         ///< kg, one blade
  int bladeNumber = 3;
  float bladeLength = 0.5f;       ///< m; also the distance scale of the rotor's force points
  float bladeWidthMin = 0.05f;    ///< m; the blade area uses the mean of the two widths
  float bladeWidthMax = 0.15f;    ///< m
  float bladeDepth = 0.05f;       ///< m, stored
  float bladeAngleYaw = 20.0f;    ///< deg, blade angle to the plane of rotation
  float bladeAnglePitch = 1.0f;   ///< deg, blade tilt; the area is scaled by its cosine
  float bladeShapeCoefficient = 0.9f;  ///< blade drag coefficient
  bool bladeWashEnabled = true;        ///< blows wash over surfaces and trails
  float bladeWashSpeed = 0.0f;         ///< m/s, wash speed of this step (propeller model)
  float bladeWashRadiusNormal = 3.0f;  ///< stored
  float bladeWashRadiusTangent = 20.0f;  ///< m, reach of the wash on the trails
  float bladeWashFactor = 0.25f;         ///< stored
  float bladeWashSpread = 30.0f;         ///< stored
  Vec3 rotorGyroscopicLastUp{0, 1, 0};   ///< world rotor axis at the end of the last step
  float rotorGyroscopicCoefficient = 0.5f;  ///< recomputed each step by the rotor model
  float rotorCollectiveBias = 0.5f;
  float rotorCollectiveCoefficient = 1.0f;
  float rotorCyclicForwardCoefficient = 0.5f;
  float rotorCyclicSideCoefficient = 0.5f;
  float rotorAutorotationCoefficient = 0.5f;  ///< rpm lost per unit of rotor force
  Vec3 basicRotorTailOffset{0.0f, -1.2f, -12.0f};  ///< local tail force point of the basic rotor
  float basicRotorBladeForcePoint = 0.1f;
  float basicRotorAirdensityBias = 1.201194f;  ///< kg/m³
  float basicRotorAirdensityExp = 3.3f;
  float overspeedPitchFactor = 45.0f;  ///< stored
  float overspeedPitchFactorExponent = 2.0f;
  float overspeedPitchFactorAtSpeed = 262.5f;
  float overspeedPitchFactorMin = 0.1f;
  float overspeedPitchFactorMax = 20.0f;
  float overspeedPitchFactorOffsetSpeed = -85.0f;
  float overspeedPitchFactorOffsetValue = -0.1f;
  float overspeedPitchFactorMultiplier = 1.0f;
  float overspeedPitchFactorVibration = 1.0f;
  int overspeedPitchFactorVibratorId = 3;
  float overspeedRollFactor = 45.0f;  ///< only its sign is used
  float overspeedRollFactorExponent = 3.0f;
  float overspeedRollFactorAtSpeed = 431.25f;
  float overspeedRollFactorMin = 0.1f;
  float overspeedRollFactorMax = 100.0f;
  float overspeedRollFactorOffsetSpeed = -65.0f;
  float overspeedRollFactorOffsetValue = -0.1f;
  float overspeedRollFactorMultiplier = 1.0f;
  float overspeedRollFactorVibration = 1.0f;
  int overspeedRollFactorVibratorId = 4;
  float overspeedYawFactor = 8000000.0f;  ///< stored
  float overspeedYawFactorExponent = 100.0f;
  float overspeedYawFactorAtSpeed = 525.0f;
  float overspeedYawFactorMin = 1.0f;
  float overspeedYawFactorMax = 1000000.0f;
  float overspeedYawFactorOffsetSpeed = 0.0f;
  float overspeedYawFactorOffsetValue = -1.0f;
  float overspeedYawFactorMultiplier = 1.0f;
  float overspeedYawFactorVibration = 1.0f;
  int overspeedYawFactorVibratorId = 5;
  float climbReductionWithSpeed = 0.15f;
  float climbReductionWithSpeedAtSpeed = 50.0f;
  float climbReductionWithVerticalSpeed = 0.1f;
  float climbReductionWithVerticalSpeedAtSpeed = 5.5f;
  float pitchReductionWithRollSpeed = 0.1f;         ///< stored
  float pitchReductionWithRollSpeedAtSpeed = 1.75f;  ///< stored
  float pitchReductionWithMassFactor = 0.001f;
  float rollReductionWithRollSpeed = 2.0f;
  float rollReductionWithRollSpeedAtSpeed = 2.5f;
  float rollReductionWithRollSpeedSmooth = 10.0f;
  float rollReductionWithMassFactor = 0.02f;
  float rollReductionWithSpeed = 0.1f;
  float rollReductionWithSpeedAtSpeed = 50.0f;
  float rollReductionWithSpeedSmooth = 2.5f;
  float basicRotorVariationMultiplier = 1.0f;
  float basicRotorVelocityFactor = 10.0f;
  float basicRotorProjectedVelocityFactor = 100.0f;
  float basicRotorProjectedVelocityMultiplier = 10.0f;
  float basicRotorProjectedVelocityForwardOffset = 205.5f;
  float basicRotorProjectedVelocityRearOffset = 205.5f;
  float basicRotorProjectedVelocityLeftOffset = 290.0f;
  float basicRotorProjectedVelocityRightOffset = 290.0f;
  /// Named value of the shaft (revolutions; sin/cos of it for those types)
  /// and, with ".rpm" appended, of the engine speed. Empty publishes nothing.
  std::string shaftOutputPivotId = "engine";
  LineRenderer* lineRenderer = nullptr;  ///< optional debug line of the node

  /// The record's fields in scene-file order, each with how a node-name tag
  /// sets it (flight/tags/TagKey.h); the tagged entries are the last reading
  /// step of the keys listed in GDrive.h, in this order. `untagged`: running
  /// state, or read by an earlier step with a rule of its own (type, rpms, the
  /// force shortcuts, powered…, the control sources); no tag reads the pitch
  /// and roll reductions, which scene files set.
  template <typename F>
  static void fields(F&& f) {
    using S = GDriveSettings;
    using K = TagKey;
    constexpr K untagged = K::none();
    f("lastPosition", &S::lastPosition, untagged);
    f("type", &S::type, untagged);
    f("drive_rpm", &S::drive_rpm, untagged);
    f("drive_shaft", &S::drive_shaft, untagged);
    f("drive_output", &S::drive_output, untagged);
    f("powered", &S::powered, untagged);
    f("poweredFactor", &S::poweredFactor, untagged);
    f("poweredFactorFilter", &S::poweredFactorFilter, untagged);
    f("powerControlBy", &S::powerControlBy, untagged);
    f("powerControlByPivot", &S::powerControlByPivot, untagged);
    f("powerCollectiveControlBy", &S::powerCollectiveControlBy, untagged);
    f("powerCollectiveControlByPivot", &S::powerCollectiveControlByPivot, untagged);
    f("powerCyclicForwardControlBy", &S::powerCyclicForwardControlBy, untagged);
    f("powerCyclicForwardControlByPivot", &S::powerCyclicForwardControlByPivot, untagged);
    f("powerCyclicSideControlBy", &S::powerCyclicSideControlBy, untagged);
    f("powerCyclicSideControlByPivot", &S::powerCyclicSideControlByPivot, untagged);
    f("throttleIdle", &S::throttleIdle, K::own());
    f("throttleMax", &S::throttleMax, K::own());
    f("throttleAfterburner", &S::throttleAfterburner, K::own());
    f("throttleRpmConversionRatio", &S::throttleRpmConversionRatio, K::own());
    f("throttleRpmConversionFilter", &S::throttleRpmConversionFilter, K::own());
    f("theoreticalTargetRpms", &S::theoreticalTargetRpms, K::own());
    f("theoreticalEnginePower", &S::theoreticalEnginePower, K::own());
    f("throttleBiasOffset", &S::throttleBiasOffset, K::own());
    f("throttleBiasMultiplier", &S::throttleBiasMultiplier, K::own());
    f("throttleForwardRearOffset", &S::throttleForwardRearOffset, K::own());
    f("throttleLeftRightOffset", &S::throttleLeftRightOffset, K::own());
    f("yawForceMultiplier", &S::yawForceMultiplier, K::own());
    f("dumperForceMultiplier", &S::dumperForceMultiplier, K::own());
    f("commonFilter", &S::commonFilter, K::own());
    f("pitchFilter", &S::pitchFilter, K::own());
    f("rollFilter", &S::rollFilter, K::own());
    f("yawFilter", &S::yawFilter, K::own());
    f("dumperFilter", &S::dumperFilter, K::own());
    f("bladeMass", &S::bladeMass, K::own());
    f("bladeNumber", &S::bladeNumber, K::rounded());
    f("bladeLength", &S::bladeLength, K::own());
    f("bladeWidthMin", &S::bladeWidthMin, K::own());
    f("bladeWidthMax", &S::bladeWidthMax, K::own());
    f("bladeDepth", &S::bladeDepth, K::own());
    f("bladeAngleYaw", &S::bladeAngleYaw, K::own());
    f("bladeAnglePitch", &S::bladeAnglePitch, K::own());
    f("bladeShapeCoefficient", &S::bladeShapeCoefficient, K::own());
    f("bladeWashEnabled", &S::bladeWashEnabled, K::own());
    f("bladeWashSpeed", &S::bladeWashSpeed, untagged);
    f("bladeWashRadiusNormal", &S::bladeWashRadiusNormal, K::own());
    f("bladeWashRadiusTangent", &S::bladeWashRadiusTangent, K::own());
    f("bladeWashFactor", &S::bladeWashFactor, K::own());
    f("bladeWashSpread", &S::bladeWashSpread, K::own());
    f("rotorGyroscopicLastUp", &S::rotorGyroscopicLastUp, untagged);
    f("rotorGyroscopicCoefficient", &S::rotorGyroscopicCoefficient, untagged);
    f("rotorCollectiveBias", &S::rotorCollectiveBias, K::own());
    f("rotorCollectiveCoefficient", &S::rotorCollectiveCoefficient, K::own());
    f("rotorCyclicForwardCoefficient", &S::rotorCyclicForwardCoefficient, K::own());
    f("rotorCyclicSideCoefficient", &S::rotorCyclicSideCoefficient, K::own());
    f("rotorAutorotationCoefficient", &S::rotorAutorotationCoefficient, K::own());
    f("basicRotorTailOffset", &S::basicRotorTailOffset, K::own());
    f("basicRotorBladeForcePoint", &S::basicRotorBladeForcePoint, K::own());
    f("basicRotorAirdensityBias", &S::basicRotorAirdensityBias, K::own());
    f("basicRotorAirdensityExp", &S::basicRotorAirdensityExp, K::own());
    f("overspeedPitchFactor", &S::overspeedPitchFactor, K::own());
    f("overspeedPitchFactorExponent", &S::overspeedPitchFactorExponent, K::own());
    f("overspeedPitchFactorAtSpeed", &S::overspeedPitchFactorAtSpeed, K::own());
    f("overspeedPitchFactorMin", &S::overspeedPitchFactorMin, K::own());
    f("overspeedPitchFactorMax", &S::overspeedPitchFactorMax, K::own());
    f("overspeedPitchFactorOffsetSpeed", &S::overspeedPitchFactorOffsetSpeed, K::own());
    f("overspeedPitchFactorOffsetValue", &S::overspeedPitchFactorOffsetValue, K::own());
    f("overspeedPitchFactorMultiplier", &S::overspeedPitchFactorMultiplier, K::own());
    f("overspeedPitchFactorVibration", &S::overspeedPitchFactorVibration, K::own());
    f("overspeedPitchFactorVibratorId", &S::overspeedPitchFactorVibratorId, K::floored());
    f("overspeedRollFactor", &S::overspeedRollFactor, K::own());
    f("overspeedRollFactorExponent", &S::overspeedRollFactorExponent, K::own());
    f("overspeedRollFactorAtSpeed", &S::overspeedRollFactorAtSpeed, K::own());
    f("overspeedRollFactorMin", &S::overspeedRollFactorMin, K::own());
    f("overspeedRollFactorMax", &S::overspeedRollFactorMax, K::own());
    f("overspeedRollFactorOffsetSpeed", &S::overspeedRollFactorOffsetSpeed, K::own());
    f("overspeedRollFactorOffsetValue", &S::overspeedRollFactorOffsetValue, K::own());
    f("overspeedRollFactorMultiplier", &S::overspeedRollFactorMultiplier, K::own());
    f("overspeedRollFactorVibration", &S::overspeedRollFactorVibration, K::own());
    f("overspeedRollFactorVibratorId", &S::overspeedRollFactorVibratorId, K::floored());
    f("overspeedYawFactor", &S::overspeedYawFactor, K::own());
    f("overspeedYawFactorExponent", &S::overspeedYawFactorExponent, K::own());
    f("overspeedYawFactorAtSpeed", &S::overspeedYawFactorAtSpeed, K::own());
    f("overspeedYawFactorMin", &S::overspeedYawFactorMin, K::own());
    f("overspeedYawFactorMax", &S::overspeedYawFactorMax, K::own());
    f("overspeedYawFactorOffsetSpeed", &S::overspeedYawFactorOffsetSpeed, K::own());
    f("overspeedYawFactorOffsetValue", &S::overspeedYawFactorOffsetValue, K::own());
    f("overspeedYawFactorMultiplier", &S::overspeedYawFactorMultiplier, K::own());
    f("overspeedYawFactorVibration", &S::overspeedYawFactorVibration, K::own());
    f("overspeedYawFactorVibratorId", &S::overspeedYawFactorVibratorId, K::floored());
    f("climbReductionWithSpeed", &S::climbReductionWithSpeed, K::own());
    f("climbReductionWithSpeedAtSpeed", &S::climbReductionWithSpeedAtSpeed, K::own());
    f("climbReductionWithVerticalSpeed", &S::climbReductionWithVerticalSpeed, K::own());
    f("climbReductionWithVerticalSpeedAtSpeed", &S::climbReductionWithVerticalSpeedAtSpeed, K::own());
    f("pitchReductionWithRollSpeed", &S::pitchReductionWithRollSpeed, untagged);
    f("pitchReductionWithRollSpeedAtSpeed", &S::pitchReductionWithRollSpeedAtSpeed, untagged);
    f("pitchReductionWithMassFactor", &S::pitchReductionWithMassFactor, untagged);
    f("rollReductionWithRollSpeed", &S::rollReductionWithRollSpeed, untagged);
    f("rollReductionWithRollSpeedAtSpeed", &S::rollReductionWithRollSpeedAtSpeed, untagged);
    f("rollReductionWithRollSpeedSmooth", &S::rollReductionWithRollSpeedSmooth, untagged);
    f("rollReductionWithMassFactor", &S::rollReductionWithMassFactor, untagged);
    f("rollReductionWithSpeed", &S::rollReductionWithSpeed, untagged);
    f("rollReductionWithSpeedAtSpeed", &S::rollReductionWithSpeedAtSpeed, untagged);
    f("rollReductionWithSpeedSmooth", &S::rollReductionWithSpeedSmooth, untagged);
    f("basicRotorVariationMultiplier", &S::basicRotorVariationMultiplier, K::own());
    f("basicRotorVelocityFactor", &S::basicRotorVelocityFactor, K::own());
    f("basicRotorProjectedVelocityFactor", &S::basicRotorProjectedVelocityFactor, K::own());
    f("basicRotorProjectedVelocityMultiplier", &S::basicRotorProjectedVelocityMultiplier, K::own());
    f("basicRotorProjectedVelocityForwardOffset", &S::basicRotorProjectedVelocityForwardOffset, K::own());
    f("basicRotorProjectedVelocityRearOffset", &S::basicRotorProjectedVelocityRearOffset, K::own());
    f("basicRotorProjectedVelocityLeftOffset", &S::basicRotorProjectedVelocityLeftOffset, K::own());
    f("basicRotorProjectedVelocityRightOffset", &S::basicRotorProjectedVelocityRightOffset, K::own());
    f("shaftOutputPivotId", &S::shaftOutputPivotId, K::named("pivotId"));
  }
};

}  // namespace wh

WH_ENUM_NAMES(wh::GDriveSettings::TDriveType,
              {{wh::GDriveSettings::TDriveType::basic, "basic"},
               {wh::GDriveSettings::TDriveType::propeller, "propeller"},
               {wh::GDriveSettings::TDriveType::rotor, "rotor"},
               {wh::GDriveSettings::TDriveType::tailrotor, "tailrotor"},
               {wh::GDriveSettings::TDriveType::turbofan, "turbofan"},
               {wh::GDriveSettings::TDriveType::sin, "sin"},
               {wh::GDriveSettings::TDriveType::cos, "cos"},
               {wh::GDriveSettings::TDriveType::rotor_basic, "rotor_basic"},
               {wh::GDriveSettings::TDriveType::forward_rotor2, "forward_rotor2"},
               {wh::GDriveSettings::TDriveType::up_rotor2, "up_rotor2"},
               {wh::GDriveSettings::TDriveType::right_rotor2, "right_rotor2"}})
WH_ENUM_NAMES(wh::GDriveSettings::TDrivePowerControlBy,
              {{wh::GDriveSettings::TDrivePowerControlBy::defaultvalue, "defaultvalue"},
               {wh::GDriveSettings::TDrivePowerControlBy::throttle, "throttle"},
               {wh::GDriveSettings::TDrivePowerControlBy::pivot, "pivot"},
               {wh::GDriveSettings::TDrivePowerControlBy::elevator, "elevator"},
               {wh::GDriveSettings::TDrivePowerControlBy::ailerons, "ailerons"},
               {wh::GDriveSettings::TDrivePowerControlBy::rudder, "rudder"}})
