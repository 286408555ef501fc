#pragma once
// ObjectRotator: turns its own node about its own axes by `speed` degrees
// per second of game time, while `target` is set. (Turning by a fixed angle
// per frame would make the turn rate follow the frame rate.)
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wh {

class Node;

class ObjectRotator : public Component {
 public:
  Node* target = nullptr;      ///< rotation runs only while it is set
  Vec3 speed{0, 0, 0};         ///< °/s about the own x, y, z axes
  Node* myTransform = nullptr; ///< the own node, taken at start

  void start() override;
  void update() override;
};

}  // namespace wh
