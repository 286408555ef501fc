#pragma once
// Activator: switches `_target` on when it starts (a node kept off in the
// scene file until the scene is running).
#include "engine/core/Component.h"

namespace wh {

class Node;

class Activator : public Component {
 public:
  Node* _target = nullptr;

  void start() override;
};

}  // namespace wh
