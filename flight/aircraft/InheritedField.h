#pragma once
// Registers a public field that a component inherits from a plain settings
// struct (GSurfaceSettings, GAircraftInput …): the engine's TypeBuilder takes
// pointers to members of the component class itself.
#include "engine/core/TypeRegistry.h"
#include "flight/tags/TagKey.h"

namespace wh {

template <typename T, typename B, typename F>
void inheritedField(TypeBuilder<T>& t, std::string name, F B::*member) {
  static_assert(std::is_base_of_v<B, T>);
  t.field(std::move(name), static_cast<F T::*>(member));
}

/// Registers every entry of a settings record's field list (`Settings::fields`, flight/tags/TagKey.h).
template <typename Settings, typename T>
void inheritedFields(TypeBuilder<T>& t) {
  Settings::fields([&t](const char* name, auto member, const TagKey&) { inheritedField(t, name, member); });
}

}  // namespace wh
