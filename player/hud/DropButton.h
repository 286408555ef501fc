#pragma once
// DropButton: the HUD's drop button and the V key. Either releases the load
// hanging under the aircraft (the active Cargo of the scene) and tells the
// achievements where it was dropped (OnDrop). With no load hanging, or while
// a drop is still falling, nothing happens. DropDisable switches the button's
// node ("DropButton") off in missions without a drop, which takes the key
// with it.
#include "engine/core/Component.h"

#include <string>

namespace wh {

class DropButton : public Component {
 public:
  std::string key = "v";  ///< key that drops, as the button does

  void Drop();
  void update() override;
};

}  // namespace wh
