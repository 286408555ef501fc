#pragma once
// What the settings screen reports to the analytics catalogue, which sits
// above the game: the analytics layer subscribes to these at load.
#include "engine/core/Event.h"

namespace wh {

struct PlayerFeedback {
  /// The player opened the store to rate the game.
  static Event<>& RateClicked();
  /// The player opened the publisher's social page.
  static Event<>& SocialClicked();
};

}  // namespace wh
