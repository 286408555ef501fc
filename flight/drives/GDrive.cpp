/*
 * Converts drive types and control sources between their enum values and the names used in tags.
 * Both directions share one table per enum: name lookup scans it from the top, while value lookup
 * uses the enum value as an index. The leading rows must therefore stay in enum order, with extra
 * spellings after them.
 */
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

// "default" sits last because its value, 0, already indexes "defaultvalue"; placed earlier, it
// would shift the rows behind it.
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
  // The match is exact and case-sensitive, so "Rotor" falls through to basic.
  for (const auto& [n, t] : kTypeNames)
    if (n == name) return t;
  return Type::basic;
}

std::string GDrive::fromTDriveType(TDriveType type) {
  const int v = static_cast<int>(type);
  // The bound is the last enum value, not the table size: 10 gives "right_rotor2", while 11 gives
  // "basic" although row 11 holds "basicrotor". A new last type must move this bound.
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

// GDrive declares no data of its own, so the field list comes from GDriveSettings.
WH_REGISTER_COMPONENT(GDrive, [](auto& t) { inheritedFields<GDriveSettings>(t); });
WH_REGISTER_ALIAS("GSurfaceDrive", "GDrive")

}  // namespace wh
