#pragma once
// The result screen's two video offers, each its own component beside the
// screen (MissionInfoScreen, found in the loaded scenes when not set).
//
// VideoAdRewardButton: a watched video (tag "GetGold") adds 20 % of the
// prizes of the current mission's earned stars, rounded to the nearest
// integer with halves to even (125 → 25, 12 → 2), and the screen counts up
// to prize + bonus; then the button hides. A prize of 0 hides it at once.
//
// RestartVideoAdButton: a watched video (tag "DidRestart") restarts the
// mission as if it had not been restarted, so the no-restart star stays
// within reach.
//
// A video that was not watched to the end pays and changes nothing.
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>

namespace wh {

class MissionInfoScreen;

class VideoAdRewardButton : public Component {
 public:
  MissionInfoScreen* missionInfoScreen = nullptr;

  /// The press: plays the video, and on success GetGold().
  void OnPress();
  void GetGold();
  /// prize × 0.2, nearest integer, halves to even.
  static std::int32_t Bonus(std::int32_t prize);
  /// Sum of the prizes of the current mission's earned stars.
  static std::int32_t EarnedPrize();

 private:
  void hide();
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class RestartVideoAdButton : public Component {
 public:
  void OnPress();

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wh
