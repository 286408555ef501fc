#pragma once
// StarParticles: sparkles that always face the player aircraft (the node
// tagged "Player"). Without a player it logs "No player." and switches off.
#include "engine/core/Component.h"

namespace wh {

class Node;

class StarParticles : public Component {
 public:
  Node* _target = nullptr;  ///< the player's node, found at start

  void start() override;
  void update() override;
};

}  // namespace wh
