#pragma once
// How one entry of a settings record's field list is read from node-name tags.
// Each settings record (GDriveSettings, GSurfaceSettings, GPivotSettings)
// lists its fields once, in scene-file order:
//
//   template <class F> static void fields(F&& f) {
//     f("bladeLength", &GDriveSettings::bladeLength, TagKey::own());
//     f("shaftOutputPivotId", &GDriveSettings::shaftOutputPivotId, TagKey::named("pivotId"));
//   }
//
// The component's registration (inheritedFields, flight/aircraft/InheritedField.h)
// and the tag reader of node-configured records (readTaggedFields,
// flight/tags/TagFields.h) both walk that list, so a new setting is one line.
#include <array>
#include <string_view>

namespace wh {

struct TagKey {
  enum class Read : unsigned char {
    none,     ///< no tag under this entry: running state, or a key with a rule of its own
    byType,   ///< float: a number; bool: a truth value; text: lower case; Vec3: key.x/.y/.z, then keyX/Y/Z
    rounded,  ///< an int read as a number, rounded to the nearest whole number
    floored,  ///< an int read as a number, rounded down
  };
  Read read = Read::byType;
  std::string_view key;                         ///< the tag key; empty: the field's own name
  std::array<std::string_view, 4> shortcuts{};  ///< keys read first, in order; a later key overrides

  static constexpr TagKey own() { return {}; }
  static constexpr TagKey none() { return {Read::none, {}, {}}; }
  static constexpr TagKey rounded() { return {Read::rounded, {}, {}}; }
  static constexpr TagKey floored() { return {Read::floored, {}, {}}; }
  static constexpr TagKey named(std::string_view key) { return {Read::byType, key, {}}; }
  /// The own name, after shorter keys for the same field.
  template <typename... S>
  static constexpr TagKey after(S... shortcuts) {
    return {Read::byType, {}, {std::string_view(shortcuts)...}};
  }
};

}  // namespace wh
