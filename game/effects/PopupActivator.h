#pragma once
// PopupActivator: after every third victory the "rate us" screen. When it
// starts and the game is not rated yet and the victory count is at least
// _showScreenEveryXVictories, it shows `_rateUsScreen` and then counts the
// victories from 0 again. Without a screen to show it leaves the count, so
// the prompt is not lost.
#include "engine/core/Component.h"

namespace wh {

class Node;

class PopupActivator : public Component {
 public:
  static constexpr int _showScreenEveryXVictories = 3;
  Node* _rateUsScreen = nullptr;

  void start() override;
};

}  // namespace wh
