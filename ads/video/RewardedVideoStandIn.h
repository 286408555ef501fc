#pragma once
// The desktop's rewarded video: a full-screen card that counts down
// `seconds` of real time (the game may stand still under it) and then
// reports a finished video; its close button reports a skipped one. Either
// way it reports once and destroys its node.
#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace wh {

class Text;

class RewardedVideoStandIn : public Component {
 public:
  float seconds = 5.0f;  ///< s of real time the "video" lasts
  std::string tag;       ///< what the video pays for, shown on the card
  Text* countdown = nullptr;
  std::function<void(bool watched)> done;

  /// Builds the card on a new root node of the active scene and starts it.
  static RewardedVideoStandIn* Play(const std::string& tag, std::function<void(bool)> done);
  /// The close button: the video counts as skipped.
  void Close() { finish(false); }
  float remaining() const { return seconds - elapsed_; }

  void update() override;

 private:
  void finish(bool watched);
  float elapsed_ = 0.0f;
  bool finished_ = false;
};

}  // namespace wh
