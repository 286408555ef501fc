#pragma once
// One achievement: its key (also the card's title), text and stored state.
// States: 0 not earned, 1 earned and not yet claimed, 2 claimed; stored as an
// integer under "Achievement" + name.
#include <cstdint>
#include <string>

namespace wh {

struct AchievementNames {
  std::string name;
  std::string description;
  int achievementState = 0;  ///< 0 not earned, 1 earned, 2 claimed
  std::int32_t reward = 0;   ///< gold; the card shows and pays its own `_money`

  static constexpr int kNotEarned = 0, kEarned = 1, kClaimed = 2;
  static std::string key(const std::string& name);
  static int stored(const std::string& name);
  /// Writes and commits the state.
  static void store(const std::string& name, int state);
};

}  // namespace wh
