#pragma once
// Registers a public field that a component inherits from a plain settings
// struct (GSurfaceSettings, GAircraftInput …): the engine's TypeBuilder takes
// pointers to members of the component class itself.
#include "engine/core/TypeRegistry.h"

namespace wh {

template <typename T, typename B, typename F>
void inheritedField(TypeBuilder<T>& t, std::string name, F B::*member) {
  static_assert(std::is_base_of_v<B, T>);
  t.field(std::move(name), static_cast<F T::*>(member));
}

}  // namespace wh
