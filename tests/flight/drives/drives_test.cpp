// Drives: the keys of node-configured drives, the type and source names, the
// throttle map with nitro, the control sources, the shaft and its named
// outputs, crash zeroing, the engine key, the first-frame and teleport rules,
// the forces per type and the engine-speed renderer swap.
#include "flight/aircraft_rig.h"

#include "engine/core/Input.h"
#include "engine/render/Renderer.h"
#include "flight/pivots/GPivot.h"
#include "flight/drives/GDrive.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using testing_flight::child;
using Type = GDriveSettings::TDriveType;
using Source = GDriveSettings::TDrivePowerControlBy;

// Setting the four axis sources to user lets a test write inputThrottle_output and its siblings by
// hand and have the next fixed step use those values. A test builds the rig, adds its drive nodes
// below rig.root and only then calls setUp(). Until that call drive() has nothing to return, and
// its index follows the order in which the nodes were added.
struct QuietRig : AircraftRig {
  explicit QuietRig(Engine& e) : AircraftRig(e) {
    aircraft->globalDebugNodes = false;
    aircraft->inputThrottleSource = GAircraft::TAxisSource::user;
    aircraft->inputRudderSource = GAircraft::TAxisSource::user;
    aircraft->inputElevatorSource = GAircraft::TAxisSource::user;
    aircraft->inputAileronsSource = GAircraft::TAxisSource::user;
  }
  /// A drive node below the root; discovered by setUp().
  LabeledSurfaceDriveDesc& drive(int i = 0) { return *aircraft->labeled_surfacedrives[static_cast<std::size_t>(i)]; }
};

// Reads the tags into a fresh descriptor, so a field that the name does not mention keeps its
// default and can be checked as well. It needs neither a node nor setUp().
LabeledSurfaceDriveDesc readTags(GAircraft& aircraft, const std::string& name) {
  LabeledSurfaceDriveDesc d;
  aircraft.ReadLabeledDriveTags(d, name);
  return d;
}

// --- keys -------------------------------------------------------------------------------

TEST(DriveKeys, ForceShortcutsFollowTheirReadingOrder) {
  // The place of a shortcut in the name does not matter: in the sixth case force:2 comes last, yet
  // throttleMax stays 3 and throttleAfterburner stays 5. force sets both levels, and dryForce and
  // aftForce then replace their own one. With dryForce:3_force:2 that leaves 3 for the maximum and
  // 2 for the afterburner. Without force, a lone dryForce or aftForce fills both levels.
  struct Case {
    const char* name;
    float max, afterburner, idle;
  } const cases[] = {
      {"e_engine_", 1.0f, 1.4f, 0.0f},
      {"e_engine_dryForce:3_", 3.0f, 3.0f, 0.0f},
      {"e_engine_aftForce:5_", 5.0f, 5.0f, 0.0f},
      {"e_engine_force:2_aftForce:5_", 2.0f, 5.0f, 0.0f},
      {"e_engine_dryForce:3_force:2_", 3.0f, 2.0f, 0.0f},
      {"e_engine_dryForce:3_aftForce:5_force:2_idleForce:0.5_", 3.0f, 5.0f, 0.5f},
      // a long name read later overrides every shortcut
      {"e_engine_force:2_throttleMax:4_throttleIdle:0.25_", 4.0f, 2.0f, 0.25f},
  };
  Engine engine;
  QuietRig rig(engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LabeledSurfaceDriveDesc d = readTags(*rig.aircraft, c.name);
    EXPECT_FLOAT_EQ(d.throttleMax, c.max);
    EXPECT_FLOAT_EQ(d.throttleAfterburner, c.afterburner);
    EXPECT_FLOAT_EQ(d.throttleIdle, c.idle);
  }
}

// The same rpms tag lands in one of two fields. A propeller takes it as the ratio from throttle
// level to rpm, while rotor_basic and up_rotor2 take it as the target speed. Each block also
// checks the field that was not written, which must still hold its default of 700 or 1.
TEST(DriveKeys, RpmsGoWhereTheTypeSays) {
  Engine engine;
  QuietRig rig(engine);
  const LabeledSurfaceDriveDesc prop = readTags(*rig.aircraft, "p_engine_type:propeller_rpms:2000_");
  EXPECT_EQ(prop.type, Type::propeller);
  EXPECT_FLOAT_EQ(prop.throttleRpmConversionRatio, 2000.0f);
  EXPECT_FLOAT_EQ(prop.theoreticalTargetRpms, 700.0f);

  const LabeledSurfaceDriveDesc heli = readTags(*rig.aircraft, "r_drive_type:basicrotor_rpms:2000_");
  EXPECT_EQ(heli.type, Type::rotor_basic);
  EXPECT_FLOAT_EQ(heli.theoreticalTargetRpms, 2000.0f);
  EXPECT_FLOAT_EQ(heli.throttleRpmConversionRatio, 1.0f);

  const LabeledSurfaceDriveDesc second = readTags(*rig.aircraft, "r_drive_type:rotor2_rpms:300_power:50_");
  EXPECT_EQ(second.type, Type::up_rotor2);
  EXPECT_FLOAT_EQ(second.theoreticalTargetRpms, 300.0f);
  EXPECT_FLOAT_EQ(second.theoreticalEnginePower, 50.0f);
  EXPECT_FLOAT_EQ(second.throttleRpmConversionRatio, 1.0f);

  // "power" is only a key of the …rotor2 types
  EXPECT_FLOAT_EQ(readTags(*rig.aircraft, "p_engine_power:50_").theoreticalEnginePower, 1000.0f);
}

TEST(DriveKeys, ControlSourceTags) {
  // An expected defaultvalue stands both for a missing tag and for a name that is not recognised,
  // such as bogus. The four channels are parsed independently, so a tag for one must leave the
  // other three at their default.
  struct Case {
    const char* name;
    Source power;
    std::string powerPivot;
    Source forward, side, collective;
  } const cases[] = {
      {"e_engine_", Source::defaultvalue, "", Source::defaultvalue, Source::defaultvalue, Source::defaultvalue},
      {"e_engine_powerControlByPivot:lever_", Source::pivot, "lever", Source::defaultvalue, Source::defaultvalue,
       Source::defaultvalue},
      // the source name overrides the pivot that its …Pivot tag implies, the name stays
      {"e_engine_powerControlByPivot:lever_powerControlBy:rudder_", Source::rudder, "lever", Source::defaultvalue,
       Source::defaultvalue, Source::defaultvalue},
      {"e_engine_powerControlBy:elevator_", Source::elevator, "", Source::defaultvalue, Source::defaultvalue,
       Source::defaultvalue},
      {"e_engine_powerControlBy:bogus_", Source::defaultvalue, "", Source::defaultvalue, Source::defaultvalue,
       Source::defaultvalue},
      {"e_engine_powerCyclicForwardControlBy:ailerons_powerCyclicSideControlByPivot:s_", Source::defaultvalue, "",
       Source::ailerons, Source::pivot, Source::defaultvalue},
      {"e_engine_powerCollectiveControlBy:throttle_powerCyclicSideControlBy:default_", Source::defaultvalue, "",
       Source::defaultvalue, Source::defaultvalue, Source::throttle},
  };
  Engine engine;
  QuietRig rig(engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LabeledSurfaceDriveDesc d = readTags(*rig.aircraft, c.name);
    EXPECT_EQ(d.powerControlBy, c.power);
    EXPECT_EQ(d.powerControlByPivot, c.powerPivot);
    EXPECT_EQ(d.powerCyclicForwardControlBy, c.forward);
    EXPECT_EQ(d.powerCyclicSideControlBy, c.side);
    EXPECT_EQ(d.powerCollectiveControlBy, c.collective);
  }
}

// A preset fills many fields at once, and the other tags in the same name are applied on top of
// it.
TEST(DriveKeys, PresetsAndLaterKeys) {
  Engine engine;
  QuietRig rig(engine);
  const LabeledSurfaceDriveDesc heli = readTags(*rig.aircraft, "heli_drive_preset:AttackHelicopter_");
  EXPECT_EQ(heli.type, Type::rotor_basic);
  EXPECT_FLOAT_EQ(heli.bladeMass, 100.0f);
  EXPECT_FLOAT_EQ(heli.bladeLength, 5.0f);
  EXPECT_EQ(heli.bladeNumber, 4);
  EXPECT_FLOAT_EQ(heli.throttleMax, 12857.0f);
  // The preset moves the afterburner level along with the maximum; left at the default of 1.4 it
  // would lie far below 12857.
  EXPECT_FLOAT_EQ(heli.throttleAfterburner, 12857.0f);
  EXPECT_FLOAT_EQ(heli.throttleRpmConversionFilter, 0.00005f);
  EXPECT_EQ(heli.shaftOutputPivotId, "drive1");

  // The preset brings the ratio of 23000 and an afterburner level equal to the maximum, so this
  // engine gains nothing beyond full throttle. Type, pivot id and blade count come from the tags
  // that follow.
  const LabeledSurfaceDriveDesc acro =
      readTags(*rig.aircraft, "prop_engine_preset:acrobatic_type:propeller_pivotId:Prop_bladeNumber:2.6_");
  EXPECT_EQ(acro.type, Type::propeller);
  EXPECT_FLOAT_EQ(acro.throttleRpmConversionRatio, 23000.0f);
  EXPECT_FLOAT_EQ(acro.throttleMax, 1.0f);
  EXPECT_FLOAT_EQ(acro.throttleAfterburner, 1.0f);
  EXPECT_EQ(acro.shaftOutputPivotId, "prop");  // tag values are lower case
  EXPECT_EQ(acro.bladeNumber, 3);              // rounded to the nearest

  // Several spellings meet here: bladeWidth sets the minimum width, mass sets bladeMass, and
  // Enabled and no are read as booleans. The tail offset is given twice, as .y with -2 and as Y
  // with -3, and the second form wins.
  const LabeledSurfaceDriveDesc misc = readTags(
      *rig.aircraft,
      "m_drive_overspeedRollFactorVibratorId:4.9_bladeWidth:0.3_bladeWidthMax:0.4_powered:Enabled_"
      "basicRotorTailOffset.y:-2_basicRotorTailOffsetY:-3_mass:7_bladeWashEnabled:no_");
  EXPECT_EQ(misc.overspeedRollFactorVibratorId, 4);  // rounded down
  EXPECT_FLOAT_EQ(misc.bladeWidthMin, 0.3f);
  EXPECT_FLOAT_EQ(misc.bladeWidthMax, 0.4f);
  EXPECT_TRUE(misc.powered);
  EXPECT_FLOAT_EQ(misc.basicRotorTailOffset.y, -3.0f);
  EXPECT_FLOAT_EQ(misc.bladeMass, 7.0f);
  EXPECT_FALSE(misc.bladeWashEnabled);
}

// Uses the plain AircraftRig, because QuietRig switches globalDebugNodes off.
TEST(DriveKeys, EachKeyFoundIsLogged) {
  Engine engine;
  AircraftRig rig(engine);
  child(rig.root, "p_engine_type:propeller_rpms:2400_");
  // The capture must exist before setUp(), since the tags are read and logged while setUp()
  // discovers the drives.
  testing_flight::InfoLines log;
  rig.setUp();
  ASSERT_EQ(rig.aircraft->labeled_surfacedrives_count, 1);
  EXPECT_TRUE(log.capture.contains("    p_engine_type:propeller_rpms:2400_ type is [propeller]"));
  EXPECT_TRUE(log.capture.contains("    p_engine_type:propeller_rpms:2400_ rpms is [2400]"));
  EXPECT_EQ(rig.aircraft->labeled_surfacedrives[0]->type, Type::propeller);
}

TEST(DriveNames, TypeAndSourceConversions) {
  // Several names share one type, so the conversion back cannot return every spelling: basicrotor
  // and rotor_basic both give rotor_basic, whose name is then rotor_basic. Unknown and empty names
  // fall back to basic.
  const std::pair<const char*, Type> types[] = {
      {"basic", Type::basic},           {"propeller", Type::propeller},   {"rotor", Type::rotor},
      {"tailrotor", Type::tailrotor},   {"turbofan", Type::turbofan},     {"sin", Type::sin},
      {"cos", Type::cos},               {"rotor_basic", Type::rotor_basic}, {"basicrotor", Type::rotor_basic},
      {"propeller2", Type::forward_rotor2}, {"rotor2", Type::up_rotor2},  {"tailrotor2", Type::right_rotor2},
      {"forward_rotor2", Type::forward_rotor2}, {"jet", Type::basic},     {"", Type::basic},
  };
  for (const auto& [name, type] : types) EXPECT_EQ(GDrive::toTDriveType(name), type) << name;
  EXPECT_EQ(GDrive::fromTDriveType(Type::right_rotor2), "right_rotor2");
  EXPECT_EQ(GDrive::fromTDriveType(Type::rotor_basic), "rotor_basic");
  // A value outside the enum must give a usable name instead of reading past a table.
  EXPECT_EQ(GDrive::fromTDriveType(static_cast<Type>(42)), "basic");

  EXPECT_EQ(GDrive::toTDrivePowerControlBy("default"), Source::defaultvalue);
  EXPECT_EQ(GDrive::toTDrivePowerControlBy("pivot"), Source::pivot);
  // The comparison is case-sensitive, so a capital letter makes the name unknown and yields the
  // default. Names from node tags arrive in lower case already.
  EXPECT_EQ(GDrive::toTDrivePowerControlBy("Rudder"), Source::defaultvalue);
  // Going to a name and back must return the same value for 0 to 5, which proves that each of the
  // six sources has a name of its own.
  for (int v = 0; v <= 5; ++v)
    EXPECT_EQ(GDrive::toTDrivePowerControlBy(GDrive::fromTDrivePowerControlBy(static_cast<Source>(v))),
              static_cast<Source>(v));
  EXPECT_EQ(GDrive::fromTDrivePowerControlBy(static_cast<Source>(-1)), "defaultvalue");
}

// --- engine speed ---------------------------------------------------------------------

TEST(DriveThrottle, MapAcrossZeroToTwoWithNitro) {
  // Two straight lines meet at throttle 1. Below it the level runs from idle to max: 0.1 + 0.5 ×
  // 0.9 = 0.55, times 100 gives 55 rpm. Above it the level runs from max to afterburner: 1 + 0.5 ×
  // 0.4 = 1.2, so 120 rpm, and a nitro of 2 doubles that to 240. The lower line is not clamped at
  // zero: throttle -1 gives 0.1 - 0.9 = -0.8, so -80 rpm.
  struct Case {
    float throttle, nitro, rpm;
  } const cases[] = {
      {0.0f, 1.0f, 10.0f},  {0.5f, 1.0f, 55.0f},  {1.0f, 1.0f, 100.0f}, {1.5f, 1.0f, 120.0f},
      {2.0f, 1.0f, 140.0f}, {1.5f, 2.0f, 240.0f}, {-1.0f, 1.0f, -80.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.throttle);
    SCOPED_TRACE(c.nitro);
    // A new engine and rig for each case keep the speed and the nitro state of one case out of the
    // next.
    Engine engine;
    QuietRig rig(engine);
    // idle 0.1, max 1, afterburner 1.4, 100 rpm per level, no filtering
    child(rig.root, "e_engine_idleForce:0.1_dryForce:1_aftForce:1.4_rpms:100_conversionFilter:1_");
    rig.setUp();
    GAircraft& a = *rig.aircraft;
    a.inputThrottle_output = c.throttle;
    if (c.nitro > 1.0f) {
      // a running boost whose multiplier reaches its target at once
      a.inputThrottleNitroMultiplier = c.nitro;
      a.inputThrottleNitroFilter = 1.0f;
      a.kThrottle_ntr_time = 10.0f;
    }
    engine.stepFixed(1);
    EXPECT_NEAR(rig.drive().drive_rpm, c.rpm, 1e-3f);
  }
}

// With no conversionFilter tag each step closes 0.005 of the gap to the target. The target is 1
// here, as full throttle, a maximum of 1 and a ratio of 1 multiply to 1, so after n steps the
// speed is 1 - 0.995^n.
TEST(DriveThrottle, FilterReachesTwoThirdsInTwoHundredSteps) {
  Engine engine;
  QuietRig rig(engine);
  child(rig.root, "p_drive_type:propeller_");
  rig.setUp();
  rig.aircraft->inputThrottle_output = 1.0f;
  engine.stepFixed(200);
  EXPECT_NEAR(rig.drive().drive_rpm, 1.0f - std::pow(0.995f, 200.0f), 1e-4f);  // ≈ 0.633
  // switching the engine off does not stop the throttle map
  rig.drive().powered = false;
  rig.aircraft->inputThrottle_output = 0.0f;
  engine.stepFixed(1);
  // One step towards the new target of 0 lowers the speed from about 0.633 to about 0.630. A drive
  // frozen by powered = false would still hold the old value and fail the strict comparison.
  EXPECT_LT(rig.drive().drive_rpm, 1.0f - std::pow(0.995f, 200.0f));
}

// Throttle 0 and rudder 0.9 are chosen so that a drive following either of them would miss the
// expected 2 × 50 = 100 rpm. The filter of 1 lets the speed arrive within the single step.
TEST(DriveThrottle, RotorsFollowTheirFixedTarget) {
  Engine engine;
  QuietRig rig(engine);
  child(rig.root, "t_drive_type:tailrotor_dryForce:2_rpms:50_conversionFilter:1_");
  rig.setUp();
  rig.aircraft->inputThrottle_output = 0.0f;
  rig.aircraft->inputRudder_output = 0.9f;
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(rig.drive().drive_rpm, 100.0f);  // throttleMax × ratio, whatever the inputs
}

TEST(DriveInputs, PowerSourcesByTypeAndTag) {
  // Without force or rpms tags the map has idle 0, maximum 1 and ratio 1, so for inputs up to 1
  // the resulting drive_rpm equals the input itself. That makes the chosen source readable from
  // the speed.
  struct Case {
    const char* name;
    float expected;  // the power input that reaches the throttle map
  } const cases[] = {
      {"e_engine_conversionFilter:1_", 0.3f},  // throttle
      {"e_engine_conversionFilter:1_powerControlBy:rudder_", 0.7f},
      {"e_engine_conversionFilter:1_powerControlBy:elevator_", 0.2f},
      {"e_engine_conversionFilter:1_powerControlBy:ailerons_", 0.6f},
      {"e_engine_conversionFilter:1_powerControlByPivot:lever_", 0.45f},
  };
  // The five possible inputs all get different values, so a drive that reads the wrong source
  // cannot pass by chance.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    QuietRig rig(engine);
    child(rig.root, c.name);
    rig.setUp();
    GAircraft& a = *rig.aircraft;
    a.inputThrottle_output = 0.3f;
    a.inputRudder_output = 0.7f;
    a.inputElevator_output = 0.2f;
    a.inputAilerons_output = 0.6f;
    GPivot::setAnyPivot("lever", 0.45f);
    engine.stepFixed(1);
    EXPECT_NEAR(rig.drive().drive_rpm, c.expected, 1e-5f);
  }
}

// The speed of a tail rotor is fixed, so the rudder shows in drive_output and not in drive_rpm.
// Full throttle is set to prove that it has no influence on the thrust.
TEST(DriveInputs, TailRotorReadsTheRudderByDefault) {
  Engine engine;
  QuietRig rig(engine);
  child(rig.root, "t_drive_type:tailrotor_rpms:1000_conversionFilter:1_");
  rig.setUp();
  GAircraft& a = *rig.aircraft;
  a.inputThrottle_output = 1.0f;
  a.inputRudder_output = 0.5f;
  // Two steps, because drives apply no force during the first one.
  engine.stepFixed(2);
  EXPECT_NEAR(rig.drive().drive_output, 0.0f, 1e-3f);  // neutral rudder: no thrust, full throttle or not
  a.inputRudder_output = 1.0f;
  engine.stepFixed(1);
  const float full = rig.drive().drive_output;
  a.inputRudder_output = 0.0f;
  engine.stepFixed(1);
  // Rules out a drive without any thrust, for which the mirrored comparison below would hold
  // trivially as 0 = -0.
  EXPECT_GT(std::fabs(full), 1.0f);
  EXPECT_NEAR(rig.drive().drive_output, -full, 1e-3f * std::fabs(full));  // the sign turns round 0.5
}

// --- shaft and named outputs -------------------------------------------------------------

TEST(DriveShaft, NamedOutputsBySinCosAndOtherTypes) {
  // The drives are read back by index below: 0 is the basic one, 1 the sine and 2 the cosine. All
  // turn at the same speed, so only the way they publish the shaft differs.
  Engine engine;
  QuietRig rig(engine);
  child(rig.root, "a_engine_rpms:600_conversionFilter:1_pivotId:da_");
  child(rig.root, "s_engine_type:sin_rpms:600_conversionFilter:1_pivotId:ds_");
  child(rig.root, "c_engine_type:cos_rpms:600_conversionFilter:1_pivotId:dc_");
  child(rig.root, "q_engine_rpms:600_pivotId:_");  // empty id: publishes nothing
  rig.setUp();
  rig.aircraft->inputThrottle_output = 1.0f;
  engine.stepFixed(10);  // 600 rpm = 10 rev/s: 0.2 rev per step of 0.02 s

  // Ten steps of 0.2 revolutions give 2.0. The very first step already counts, since the filter of
  // 1 brings the speed to 600 rpm at once.
  const float shaft = rig.drive(0).drive_shaft;
  EXPECT_NEAR(shaft, 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot("da"), shaft);
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot("da.rpm"), 600.0f);
  // sine and cosine take the revolutions as radians; they publish no ".rpm"
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot("ds"), std::sin(rig.drive(1).drive_shaft));
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot("dc"), std::cos(rig.drive(2).drive_shaft));
  // delAnyPivot returns false for a name that does not exist, which serves here as the test for
  // existence. getAnyPivot could not tell, because an unknown name reads 0.
  EXPECT_FALSE(GPivot::delAnyPivot("ds.rpm"));
  EXPECT_FALSE(GPivot::delAnyPivot("dc.rpm"));
  // Sine and cosine drives are signal sources; the sine drive must produce no thrust even at 600
  // rpm.
  EXPECT_EQ(rig.drive(1).drive_output, 0.0f);
  EXPECT_FALSE(GPivot::delAnyPivot(""));
  EXPECT_FALSE(GPivot::delAnyPivot(".rpm"));
  // the first drive turns the shaft gauge, in degrees
  EXPECT_NEAR(rig.aircraft->gaugesShaft_output, shaft * 360.0f, 1e-2f);
}

// The shaft counts revolutions and wraps at 3600000 in either direction, keeping its sign. Without
// the wrap a float would grow too coarse to hold the fraction of a turn.
TEST(DriveShaft, WrapsBothWays) {
  Engine engine;
  QuietRig rig(engine);
  child(rig.root, "a_engine_conversionFilter:0_");
  rig.setUp();
  LabeledSurfaceDriveDesc& d = rig.drive();
  d.drive_rpm = 6000.0f;  // 2 rev per step; the filter 0 keeps it
  d.drive_shaft = 3599999.0f;
  engine.stepFixed(1);
  EXPECT_NEAR(d.drive_shaft, 1.0f, 0.5f);  // 3600001 − 3600000 (float spacing 0.25 up there)
  d.drive_rpm = -6000.0f;
  d.drive_shaft = -3599999.0f;
  engine.stepFixed(1);
  EXPECT_NEAR(d.drive_shaft, -1.0f, 0.5f);
}

// Throttle stays at 1 and the filter at 1 during the crash step, so a drive that still ran its
// throttle map would be back at 600 rpm. The zeroes can therefore only come from the crash rule.
TEST(DriveShaft, CrashZeroesSpeedShaftAndOutputs) {
  Engine engine;
  QuietRig rig(engine);
  child(rig.root, "a_engine_rpms:600_conversionFilter:1_pivotId:crashy_");
  rig.setUp();
  rig.aircraft->inputThrottle_output = 1.0f;
  engine.stepFixed(5);
  // Makes sure that there is something to clear; otherwise the checks for zero below would prove
  // nothing.
  ASSERT_GT(GPivot::getAnyPivot("crashy"), 0.0f);
  rig.aircraft->isCrashed = true;
  engine.stepFixed(1);
  EXPECT_EQ(rig.drive().drive_rpm, 0.0f);
  EXPECT_EQ(rig.drive().drive_shaft, 0.0f);
  // The named outputs must be written as 0 as well, or nodes that read them would keep the last
  // values from before the crash.
  EXPECT_EQ(GPivot::getAnyPivot("crashy"), 0.0f);
  EXPECT_EQ(GPivot::getAnyPivot("crashy.rpm"), 0.0f);
}

// SetDrives acts at once, without a fixed step and without the conversion filter: level 0.5 times
// the ratio 2000 gives 1000 rpm. It also ends a nitro boost by putting the multiplier back to 1.
TEST(DriveSet, SetDrivesResetsShaftAndSetsRpm) {
  Engine engine;
  QuietRig rig(engine);
  child(rig.root, "a_engine_rpms:2000_");
  rig.setUp();
  rig.drive().drive_shaft = 17.0f;
  rig.aircraft->kThrottle_ntr_multiplier = 2.5f;
  rig.aircraft->SetDrives(0.5f);
  EXPECT_EQ(rig.drive().drive_shaft, 0.0f);
  EXPECT_FLOAT_EQ(rig.drive().drive_rpm, 1000.0f);
  EXPECT_EQ(rig.aircraft->kThrottle_ntr_multiplier, 1.0f);
}

// The drives start in opposite states and must stay opposite, since the key flips each drive on
// its own instead of setting all of them alike.
TEST(DriveKey, EngineKeyTogglesEveryDriveOncePerPress) {
  Engine engine;
  QuietRig rig(engine);
  child(rig.root, "a_engine_");
  child(rig.root, "b_engine_powered:false_");
  rig.setUp();
  engine.input().setKey("f4", true);
  engine.stepFixed(3);  // held over several steps: one press
  EXPECT_FALSE(rig.drive(0).powered);
  EXPECT_TRUE(rig.drive(1).powered);
  engine.input().setKey("f4", false);
  // This step runs with the key up, so that the next setKey counts as a new press and not as the
  // old one still held.
  engine.stepFixed(1);
  engine.input().setKey("f4", true);
  engine.stepFixed(1);
  EXPECT_TRUE(rig.drive(0).powered);
  EXPECT_FALSE(rig.drive(1).powered);
}

// A press and release delivered within one frame (a quick tap, or both in one
// batch of window events) reaches the drives through the channel stage, once.
TEST(DriveKey, AnEngineKeyTapWithinOneFrameTogglesOnce) {
  Engine engine;
  // The short step puts several fixed steps into one frame: 1/60 s divided by 0.0025 s is about
  // 6.7. A tap handled again in each of them would flip the drive six or seven times.
  engine.time().fixedDeltaTime = 0.0025f;
  QuietRig rig(engine);
  child(rig.root, "a_engine_");
  rig.setUp();
  engine.frame(1.0f / 60.0f);
  ASSERT_TRUE(rig.drive().powered);
  engine.input().setKey("f4", true);
  engine.input().setKey("f4", false);
  engine.frame(1.0f / 60.0f);  // six or seven fixed steps
  EXPECT_FALSE(rig.drive().powered) << "the tap was lost, or counted an even number of times";
  // A second frame without input checks that the tap was used up and does not toggle the drive
  // again.
  engine.frame(1.0f / 60.0f);
  EXPECT_FALSE(rig.drive().powered);
}

// --- first frames, teleport and forces -------------------------------------------------------

TEST(DriveForces, NoForceInTheFirstFrameThenAlongTheNodeAxis) {
  // The direction is the node's axis along which the thrust must act: forward (z) for turbofan and
  // basic, sideways (x) for a tail rotor.
  struct Case {
    const char* name;
    Vec3 direction;
  } const cases[] = {
      {"j_engine_type:turbofan_rpms:1000_conversionFilter:1_", Vec3(0, 0, 1)},
      {"j_engine_rpms:1000_conversionFilter:1_", Vec3(0, 0, 1)},
      {"t_engine_type:tailrotor_rpms:1000_conversionFilter:1_", Vec3(1, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    QuietRig rig(engine);
    child(rig.root, c.name);
    rig.setUp();
    rig.aircraft->inputThrottle_output = 1.0f;
    // Only the tail rotor needs this; its thrust is zero at the neutral rudder of 0.5 and full at
    // 1.
    rig.aircraft->inputRudder_output = 1.0f;
    engine.stepFixed(1);
    EXPECT_EQ(rig.body->velocity(), Vec3(0));
    engine.stepFixed(1);
    ASSERT_GT(std::fabs(rig.drive().drive_output), 1.0f);
    // one step of output N on 1000 kg, applied at the centre of mass
    const Vec3 dv = rig.body->velocity();
    // Force over mass times the step: an output of 1000 N changes the speed by 1000 / 1000 × 0.02
    // = 0.02 m/s.
    EXPECT_NEAR(dot(dv, c.direction), rig.drive().drive_output / 1000.0f * 0.02f, 1e-4f);
    // What remains after removing the part along the axis must vanish, so a sideways push or a
    // fall under gravity would show here.
    EXPECT_NEAR(magnitude(dv - c.direction * dot(dv, c.direction)), 0.0f, 1e-5f);
  }
}

// Raising simulationFirstFrames to 3 extends the force-free start over all three steps of the
// test. Shaft and speed are published all the same: 1000 rpm is a third of a revolution per step,
// so the shaft stands near 1.
TEST(DriveForces, NoneWhileForcesAreInactiveButOutputsStillMove) {
  Engine engine;
  QuietRig rig(engine);
  rig.aircraft->simulationFirstFrames = 3;
  child(rig.root, "j_engine_rpms:1000_conversionFilter:1_pivotId:heli_");
  rig.setUp();
  rig.aircraft->inputThrottle_output = 1.0f;
  engine.stepFixed(3);
  EXPECT_EQ(rig.body->velocity(), Vec3(0));
  EXPECT_GT(GPivot::getAnyPivot("heli"), 0.0f);
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot("heli.rpm"), 1000.0f);
}

// The wash speed falls by the speed at which the aircraft advances along the propeller axis, which
// makes it a probe for the velocity that the drive sees.
TEST(DriveForces, TeleportStepSeesNoAdvanceSpeed) {
  Engine engine;
  QuietRig rig(engine);
  child(rig.root, "p_engine_type:propeller_rpms:3000_bladeLength:1_conversionFilter:1_");
  rig.setUp();
  rig.aircraft->inputThrottle_output = 1.0f;
  engine.stepFixed(2);
  const float still = rig.drive().bladeWashSpeed;  // 53.72 m/s at rest
  EXPECT_NEAR(still, 53.72f, 0.01f);

  // Places the aircraft with a speed of 30. The next step must still report the value at rest, and
  // the one after it about 53.72 - 30 = 23.72 m/s.
  rig.aircraft->placeAt(Vec3(0, 100, 0), Vec3(0), true, 30.0f);
  engine.stepFixed(1);
  EXPECT_NEAR(rig.drive().bladeWashSpeed, still, 0.01f);  // teleport: the body's velocity counts as zero
  engine.stepFixed(1);
  EXPECT_NEAR(rig.drive().bladeWashSpeed, still - 30.0f, 0.2f);
}

// --- engine-speed visuals -----------------------------------------------------------------

TEST(DriveVisuals, LowAndHighSpeedRenderersSwapAtTheThreshold) {
  // The renderer nodes find their drive through the shared pivotId and compare its published rpm
  // with their threshold. The filter of 1 makes each throttle change take effect within one step.
  Engine engine;
  QuietRig rig(engine);
  child(rig.root, "e_engine_rpms:1000_conversionFilter:1_pivotId:eng_");
  Renderer* still = child(rig.root, "blades_enginelospeed_pivotId:eng_")->addComponent<MeshRenderer>();
  Renderer* disc = child(rig.root, "disc_enginehispeed_pivotId:eng_")->addComponent<MeshRenderer>();
  Renderer* other = child(rig.root, "disc_enginehispeed_pivotId:other_rpmThreshold:-1_")->addComponent<MeshRenderer>();
  // Starts disabled, so that finding it enabled at the end proves the swap switched it on.
  other->setEnabled(false);
  rig.setUp();
  rig.aircraft->inputThrottle_output = 0.3f;  // 300 rpm, below the default 360
  engine.stepFixed(1);
  EXPECT_TRUE(still->enabled());
  EXPECT_FALSE(disc->enabled());
  // Now 400 rpm, above the threshold, and both renderers must change in the same step.
  rig.aircraft->inputThrottle_output = 0.4f;
  engine.stepFixed(1);
  EXPECT_FALSE(still->enabled());
  EXPECT_TRUE(disc->enabled());
  EXPECT_TRUE(other->enabled());  // an unknown name reads 0, above its threshold of −1
}

}  // namespace
}  // namespace wh
