// The game's and the achievements' notifications reach the analytics catalogue.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/analytics/AnalyticsManager.h"
#include "engine/core/Log.h"
#include "game/sound/PlayerFeedback.h"
#include "missions/achievements/Achievements.h"

namespace wh {
namespace {

// No listener is registered here, so the subscriptions that turn these notifications into log
// lines must already be in place when they are raised.
TEST(PlayerEventsAnalytics, EarningClaimingRatingAndTheSocialPageAreReported) {
  // The test reads the debug log, so the cases need this on. It is static state, hence the reset
  // at the end, which a failed EXPECT in the loop still reaches.
  AnalyticsManager::SetDebugging(true);
  const struct {
    std::function<void()> raise;
    const char *category, *action;
  } cases[] = {
      {[] { Achievements::AchievementFinished()("Speed Demon"); }, "Achievement", "Finished"},
      {[] { Achievements::AchievementClaimed()("Speed Demon"); }, "Achievement", "Claimed"},
      {[] { PlayerFeedback::RateClicked()(); }, "Rate Game", "Clicked"},
      {[] { PlayerFeedback::SocialClicked()(); }, "Facebook", "Clicked"},
  };
  for (const auto& c : cases) {
    // A fresh capture per case makes the exact comparison mean one Info line per event.
    LogCapture capture;
    c.raise();
    EXPECT_EQ(capture.texts(LogLevel::Info),
              std::vector<std::string>{std::string(" - ANALYTICS -  Category : ") + c.category + " Action : " +
                                       c.action + " EventLabel : "})
        << c.category << " " << c.action;
  }
  AnalyticsManager::SetDebugging(false);
}

}  // namespace
}  // namespace wh
