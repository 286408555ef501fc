/*
 * Registers GCenter under its own name and under the alias "GSurfaceCenter".
 */
#include "flight/aircraft/GCenter.h"

#include "engine/core/TypeRegistry.h"

namespace wh {

WH_REGISTER_COMPONENT(GCenter, [](auto&) {});
WH_REGISTER_ALIAS("GSurfaceCenter", "GCenter")

}  // namespace wh
