#pragma once
// The free-gold button: a finished rewarded video pays `_reward` gold. Two
// claims are allowed per UTC hour (RewardedVideoTimer resets the count);
// the second hides the button and stamps "freeCoinsDate" (a file time in
// decimal text), and the button stays hidden until 24 hours after that
// stamp. The stamp is looked at when the button is made and every 600 s.
//
// Its press plays a rewarded video (ChannelAds; the desktop's stand-in) and
// pays from OnVideoCompleted when the video was watched to the end.
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>

namespace wh {

class AudioSource;
class Gold;
class Node;

class RewardedVideoButton : public Component {
 public:
  static inline int CLAIMED = 0;   ///< claims in the current UTC hour
  int _reward = 100;               ///< gold per claim
  Gold* _gold = nullptr;           ///< found in the loaded scenes when not set
  AudioSource* _audioSource = nullptr;
  std::string _coinClip;           ///< content-relative clip played on a claim
  Node* _button = nullptr;         ///< the part shown and hidden (this node's first child when not set)

  static constexpr std::int64_t kLockTicks = 864000000000LL;  ///< 24 h in 100-ns file-time ticks
  static constexpr float kCheckSeconds = 600.0f;              ///< s between looks at the stamp

  /// The press: plays a rewarded video, and pays if it was watched.
  void OnPress();
  void OnVideoCompleted();
  /// Shows the button exactly when the stamp is more than 24 hours old.
  void CheckAvailability();
  bool available() const { return available_; }

  void start() override;

 private:
  void countClaim();
  void setShown(bool shown);
  Node* view() const;
  bool available_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wh
