#pragma once
// The rate prompt and the social page button.
//
// RateUsScreen, each time it starts (each load of its scene): nothing once
// the game is rated ("rate"); after 3 or more wins since the last prompt
// ("victories") it resets the count and shows `_rateUsScreen`; otherwise it
// shows it on even launches ("executionCount").
// RateUsButton.RateGame opens the store page of `Identifier` (ExternalLink),
// records the rating and reports the click.
// Facebook (the social button): hidden once its reward was taken; Like()
// opens `url`, pays `facebookGold` once per install and hides the button.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace wh {

class Gold;
class Node;
class Text;

class RateUsButton : public Component {
 public:
  static constexpr const char* _url = "market://details?id=";
  std::string Identifier = "com.windhop.game";  ///< the application's store identifier

  void RateGame();
};

class RateUsScreen : public Component {
 public:
  static constexpr int _showScreenEveryXVictories = 3;
  Node* _rateUsScreen = nullptr;

  void start() override;
  /// Whether the prompt shows for this victories count and launch count (and resets the count).
  static bool ShouldShow(std::int32_t victories, std::int32_t launches);
};

class Facebook : public Component {
 public:
  std::string url = "https://social.windhop.example/windhop";
  std::int32_t facebookGold = 2000;  ///< gold, paid once per install
  Text* moneyText = nullptr;
  Gold* gold = nullptr;

  void start() override;
  void Like();
};

}  // namespace wh
