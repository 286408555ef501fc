#include "flight/aircraft/GCenter.h"

#include "engine/core/TypeRegistry.h"
#include "flight/aircraft/GSurfaceCenter.h"

namespace wh {

WH_REGISTER_COMPONENT(GCenter, [](auto&) {});
WH_REGISTER_COMPONENT(GSurfaceCenter, [](auto& t) { t.base("GCenter"); });

}  // namespace wh
