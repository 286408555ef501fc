#pragma once
// OrbitCamera: its node takes `Target`'s position every frame (not its
// rotation), so the cameras placed on it circle the target at a fixed world
// heading; `AutoTargetPlayer` makes the node tagged "Player" the target when
// none is set (looked for every frame until found).
#include "engine/core/Component.h"

namespace wh {

class Node;

class OrbitCamera : public Component {
 public:
  Node* Target = nullptr;
  bool AutoTargetPlayer = true;

  void lateUpdate() override;
};

}  // namespace wh
