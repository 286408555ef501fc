#pragma once
// Switches screens: hides `From` and shows `To` (either may be empty).
#include "engine/core/Component.h"

namespace wh {

class Node;

class MenuTransition : public Component {
 public:
  Node* From = nullptr;
  Node* To = nullptr;

  void Go();
};

}  // namespace wh
