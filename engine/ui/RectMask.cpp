#include "engine/ui/RectMask.h"

#include "engine/core/TypeRegistry.h"

namespace wh {

WH_REGISTER_COMPONENT(RectMask, [](auto&) {});

}  // namespace wh
