#pragma once
// Reads the tagged entries of a settings record's field list (flight/tags/TagKey.h)
// from a node name: every entry whose TagKey is not `none`, in list order, each
// shortcut before the entry's own key. A key that is absent leaves its field as
// it is. Every reading goes through `logger`'s Replace…IgnoreCase readers
// (GAircraft's: numbers and text log through the current engine's singleton,
// truth values through that aircraft).
// Set-up only: these allocate.
#include "engine/core/Math.h"
#include "flight/tags/TagKey.h"
#include "flight/tags/TagReader.h"

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

namespace wh {

namespace tag_fields_detail {

template <typename F, typename Logger>
void readKey(F& field, std::string_view name, std::string_view key, TagKey::Read read, Logger& logger) {
  if constexpr (std::is_same_v<F, float>) {
    field = logger.ReplaceFloatIgnoreCase(name, key, field);
  } else if constexpr (std::is_same_v<F, int>) {
    const float v = logger.ReplaceFloatIgnoreCase(name, key, static_cast<float>(field));
    field = read == TagKey::Read::floored ? static_cast<int>(std::floor(v)) : static_cast<int>(std::lround(v));
  } else if constexpr (std::is_same_v<F, bool>) {
    field = logger.ReplaceBoolIgnoreCase(name, key, field);
  } else if constexpr (std::is_same_v<F, std::string>) {
    field = logger.ReplaceStringIgnoreCase(name, key, field);
  } else if constexpr (std::is_same_v<F, Vec3>) {
    const std::string k(key);
    field.x = logger.ReplaceFloatIgnoreCase(name, k + ".x", field.x);
    field.y = logger.ReplaceFloatIgnoreCase(name, k + ".y", field.y);
    field.z = logger.ReplaceFloatIgnoreCase(name, k + ".z", field.z);
    field.x = logger.ReplaceFloatIgnoreCase(name, k + "X", field.x);
    field.y = logger.ReplaceFloatIgnoreCase(name, k + "Y", field.y);
    field.z = logger.ReplaceFloatIgnoreCase(name, k + "Z", field.z);
  } else {
    static_assert(!sizeof(F), "a tagged field is a number, truth value, text or Vec3");
  }
}

template <typename F>
constexpr bool readable = std::is_same_v<F, float> || std::is_same_v<F, int> || std::is_same_v<F, bool> ||
                          std::is_same_v<F, std::string> || std::is_same_v<F, Vec3>;

}  // namespace tag_fields_detail

/// `Only`: read just the entries whose field has this type (void: all of them),
/// for readers that place their keys of one kind at one point of their order.
template <typename Only = void, typename Settings, typename Logger>
void readTaggedFields(Settings& s, std::string_view name, Logger& logger) {
  Settings::fields([&](std::string_view fieldName, auto member, const TagKey& tag) {
    using F = std::remove_cvref_t<decltype(s.*member)>;
    if constexpr ((std::is_void_v<Only> || std::is_same_v<Only, F>) && tag_fields_detail::readable<F>) {
      if (tag.read == TagKey::Read::none) return;
      for (std::string_view shortcut : tag.shortcuts)
        if (!shortcut.empty()) tag_fields_detail::readKey(s.*member, name, shortcut, tag.read, logger);
      tag_fields_detail::readKey(s.*member, name, tag.key.empty() ? fieldName : tag.key, tag.read, logger);
    }
  });
}

}  // namespace wh
