// The game and the achievements sit below the analytics catalogue: they raise
// their notifications, and this file, loaded with the ads library,
// passes them on as catalogue events for the whole run (it lives with the ads,
// above the missions, since the catalogue itself sits below the game).
#include "ads/analytics/AnalyticEvents.h"
#include "game/sound/PlayerFeedback.h"
#include "missions/achievements/Achievements.h"

namespace wh {
namespace {

const bool g_connected = [] {
  Achievements::AchievementFinished().add([](const std::string& name) { AnalyticEvents::AchievementFinished(name); });
  Achievements::AchievementClaimed().add([](const std::string& name) { AnalyticEvents::AchievementClaimed(name); });
  PlayerFeedback::RateClicked().add([] { AnalyticEvents::ClickedOnRateGame(); });
  PlayerFeedback::SocialClicked().add([] { AnalyticEvents::ClickedOnFacebook(); });
  return true;
}();

}  // namespace
}  // namespace wh
