#pragma once
// A debugging aid of the menu, documented as such in the README: pressing
// `key` (F8) gives the player `amount` gold through Gold.Add, saved like any
// prize. It lets a tester or a script reach a purchase without flying the
// missions first. The menu scene carries it; remove it from the scene to ship
// a build without it.
#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace wh {

class DebugGoldKey : public Component {
 public:
  std::string key = "f8";
  std::int32_t amount = 10000;  ///< gold per press

  void update() override;
};

}  // namespace wh
