#pragma once
// ObjectiveLabel: on the HUD's objective text. When it starts it shows the
// `_description` of the current mission (GameManager::CurrentMissionInfo);
// free flight, or a mission without a description, leaves it empty and
// switches `panel` (the label's backdrop, optional) off so nothing empty sits
// on the screen.
#include "engine/core/Component.h"

namespace wh {

class Node;

class ObjectiveLabel : public Component {
 public:
  Node* panel = nullptr;  ///< backdrop shown only with a text

  void start() override;
};

}  // namespace wh
