#pragma once
// The achievements panel of the menu: one card per achievement.
//
// AchievementInfo (scene data): picture, title (the achievement's name),
// description, the gold the card shows and pays, the initial progress.
// AchievementMenuItem fills the card's widgets from its info when enabled.
// AchievementCard owns the claim button: a card whose stored state is 1
// (earned) pays its `_money` once, stores 2 (claimed) and reports the claim;
// in any other state a click pays nothing, so neither a second click nor a
// restart pays twice.
// AchievementTrigger (on the panel) shows every card's state 0.01 s after the
// panel opens (the cards fill themselves first): 0 locked, 1 claimable, 2 claimed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace wh {

class Button;
class Gold;
class Image;
class Slider;
class Text;

class AchievementInfo : public Component {
 public:
  std::string _image;  ///< content-relative picture
  std::string _title;
  std::string _description;
  std::int32_t _money = 0;  ///< gold
  float _progress = 0;      ///< 0..1

  static constexpr const char* kClaim = "Claim";
  static constexpr const char* kClaimed = "Claimed";
  static constexpr float kClaimedFontSize = 24;  ///< the claim label's size: the word is longer
};

class AchievementMenuItem : public Component {
 public:
  AchievementInfo* _info = nullptr;
  Image* _image = nullptr;
  Text* _title = nullptr;
  Text* _description = nullptr;
  Slider* _progress = nullptr;
  Text* _money = nullptr;
  Button* _claimButton = nullptr;

  void onEnable() override;
  /// The achievement's name: the info's title.
  const std::string& title() const;
  /// Shows stored state `state` on the button and the progress bar.
  void showState(int state);
};

class AchievementCard : public Component {
 public:
  wh::AchievementMenuItem* AchievementMenuItem = nullptr;  ///< next to the card
  Button* _button = nullptr;                               ///< the claim button below the card
  wh::Gold* Gold = nullptr;                                ///< the scene's gold

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  /// The claim.
  void OnClick();

 private:
  Event<>::Id subscription_ = 0;
};

class AchievementTrigger : public Component {
 public:
  wh::AchievementMenuItem* AchievementMenuItem = nullptr;
  std::vector<wh::AchievementMenuItem*> items;  ///< the cards below the panel, collected at creation

  static constexpr float kDelay = 0.01f;  ///< s, after the cards have filled themselves

  void awake() override;
  void onEnable() override;
  /// Shows every card's stored state.
  void Refresh();
};

}  // namespace wh
