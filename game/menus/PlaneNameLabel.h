#pragma once
// Shows the name of the current aircraft (GameManager.CurrentPlane) in the
// Text on its node: `names` by aircraft index; an index without a name shows "".
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace wh {

class PlaneNameLabel : public Component {
 public:
  std::vector<std::string> names;

  void onEnable() override { update(); }  // right from the first frame drawn
  void update() override;
};

}  // namespace wh
