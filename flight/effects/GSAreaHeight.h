#pragma once
// GSAreaHeight: a node that never sinks below the height it started at
// while its viewer is at or below that height. Every rendered frame, with a
// viewer at or below the base height, the node is put back to the base
// height (x and z unchanged). With the viewer above the base height the node
// is left where it is; `coefHeight` is kept for scene files and does nothing.
#include "engine/core/Component.h"

namespace wh {

class GSAreaHeight : public Component {
 public:
  float coefHeight = 0.01f;  ///< not used
  Node* viewer = nullptr;
  float baseHeight = 0.0f;   ///< world units, the start height

  void start() override;
  void update() override;
};

}  // namespace wh
