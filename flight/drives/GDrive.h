#pragma once
// GDrive: marks a node as a drive of the aircraft above it; its public fields
// (GDriveSettings) are the drive's settings. A node named with "_drive_" or
// "_engine_" and no GDrive gets a LabeledSurfaceDriveDesc record instead,
// filled from the name's tags by GAircraft::ReadLabeledDriveTags. The
// aircraft's drive stage (GAircraft::ProcessDrives, flight/drives/GAircraftDrives.cpp)
// runs every component drive, then every record, once per fixed step.
//
// Example node name: "prop_engine_type:propeller_rpms:2400_bladelength:1_pivotid:prop1_"
// is a propeller spinning at 2400 rpm × throttle with 1 m blades that
// publishes its shaft under "prop1" and its speed under "prop1.rpm".
//
// Keys (case-insensitive, read in this order; an absent key leaves the field
// as it is, so a later key overrides an earlier one):
//  1. preset: "attackHelicopter" (rotor_basic, 4 blades of 100 kg and 5 m,
//     throttleMax = throttleAfterburner = 12857, filter 0.00005, pivot "drive1")
//     or "acrobatic" (throttleRpmConversionRatio 23000, max = afterburner = 1,
//     pivot "drive1").
//  2. type: a TDriveType name, or basicrotor, propeller2, rotor2, tailrotor2
//     (names cannot hold underscores); unknown names give basic.
//  3. rpms: theoreticalTargetRpms for rotor_basic; theoreticalTargetRpms (and
//     power → theoreticalEnginePower) for the three …rotor2 types;
//     throttleRpmConversionRatio for every other type.
//  4. dryForce, aftForce, force, idleForce: throttleMax takes dryForce, else
//     force, else aftForce; throttleAfterburner takes aftForce, else force,
//     else dryForce; idleForce → throttleIdle.
//  5. conversion → throttleRpmConversionRatio, conversionFilter →
//     throttleRpmConversionFilter, mass → bladeMass, bladeWidth → both widths.
//  6. powered (true/1/enabled), poweredFactor, poweredFactorFilter.
//  7. For power, collective, cyclic forward and cyclic side:
//     …ControlByPivot present makes the source pivot; …ControlBy (a
//     TDrivePowerControlBy name or "default") may override it; the
//     …ControlByPivot value is the named value read.
//  8. Every other setting under its own field name, in the order of
//     GDriveSettings::fields (bladeNumber rounded,
//     the vibrator ids rounded down), basicRotorTailOffset.x/.y/.z and
//     basicRotorTailOffsetX/Y/Z, and last pivotId → shaftOutputPivotId.
// Each key found is logged through the aircraft while globalDebugNodes is set.
#include "engine/core/Component.h"
#include "flight/drives/GDriveSettings.h"

#include <string>
#include <string_view>

namespace wh {

class GDrive : public Component, public GDriveSettings {
 public:
  /// A type name as written in tags; any other name gives basic.
  static TDriveType toTDriveType(std::string_view name);
  /// The type's name; the name of basic for a value out of range.
  static std::string fromTDriveType(TDriveType type);
  /// A source name ("default" also means defaultvalue); any other name gives defaultvalue.
  static TDrivePowerControlBy toTDrivePowerControlBy(std::string_view name);
  static std::string fromTDrivePowerControlBy(TDrivePowerControlBy source);
};

}  // namespace wh
