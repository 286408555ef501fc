#pragma once
// The distribution channel's video ads: a rewarded video asked for by tag,
// whose callback says whether it was watched to the end. On the desktop
// there is no channel, and a local stand-in plays instead
// (RewardedVideoStandIn: a screen with a countdown that pays as a finished
// video would, and a close button that forfeits it).
#include <functional>
#include <string>

namespace wh {

class ChannelAds {
 public:
  using Done = std::function<void(bool watched)>;
  /// Plays one rewarded video; `done` runs once, on the main thread.
  static void ShowRewardedVideo(const std::string& tag, bool test, Done done);
  /// Replaces the player of videos (a device's channel); empty: the stand-in.
  static void setPlayer(std::function<void(const std::string&, bool, Done)> player);
};

}  // namespace wh
