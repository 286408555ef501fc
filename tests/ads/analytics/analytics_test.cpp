/*
 * Checks the analytics log text by running each event under a log capture and comparing the Info
 * lines with the expected wording. The debugging switch is static and outlives an Engine, so each
 * test sets it before sending and turns it off at the end.
 */
#include <gtest/gtest.h>

#include "ads/analytics/AnalyticEvents.h"
#include "ads/analytics/AnalyticsDebugger.h"
#include "ads/analytics/AnalyticsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace wh {
namespace {

using MA = AnalyticEvents::MissionAction;
using MR = AnalyticEvents::MissionResult;

// Returns all Info lines logged during the call, so comparing with a one-element vector also
// proves that nothing else was logged at that level.
std::vector<std::string> linesOf(const std::function<void()>& send) {
  LogCapture capture;
  send();
  return capture.texts(LogLevel::Info);
}

// The text ends after "EventLabel : " because the catalogue events are expected to carry an empty
// label.
std::string line(const std::string& category, const std::string& action) {
  return " - ANALYTICS -  Category : " + category + " Action : " + action + " EventLabel : ";
}

TEST(Analytics, NoEventWritesAnythingUntilAnAnalyticsDebuggerIsInAScene) {
  AnalyticsManager::SetDebugging(false);
  EXPECT_TRUE(linesOf([] { AnalyticEvents::Mission("Canyon run", MA::Started); }).empty());
  EXPECT_TRUE(linesOf([] { AnalyticEvents::FreeFlight(MA::Started); }).empty());

  Engine engine;
  // Adding the component is enough to turn debugging on; no frame is run before the check.
  engine.createNode("Analytics")->addComponent<AnalyticsDebugger>();
  EXPECT_TRUE(AnalyticsManager::Debugging());
  EXPECT_EQ(linesOf([] { AnalyticEvents::FreeFlight(MA::Started); }),
            std::vector<std::string>{line("Free Flight", "Started")});
  AnalyticsManager::SetDebugging(false);
}

TEST(Analytics, EveryEventOfTheCatalogueLogsItsCategoryAndActionWordForWord) {
  AnalyticsManager::SetDebugging(true);
  // The mission, achievement and plane names passed in are expected nowhere in the output. Ended
  // without a result must read "Ended - Failed" for a mission, while a tutorial's Ended has no
  // suffix. "Succes" is compared letter for letter, so changing its spelling on one side breaks
  // the case.
  struct Case {
    std::function<void()> send;
    const char* category;
    const char* action;
  } cases[] = {
      {[] { AnalyticEvents::Mission("Canyon run", MA::Started); }, "Mission", "Started"},
      {[] { AnalyticEvents::Mission("Canyon run", MA::Ended, MR::Succes); }, "Mission", "Ended - Succes"},
      {[] { AnalyticEvents::Mission("Canyon run", MA::Ended); }, "Mission", "Ended - Failed"},
      {[] { AnalyticEvents::FreeFlight(MA::Started); }, "Free Flight", "Started"},
      {[] { AnalyticEvents::AchievementFinished("Ace"); }, "Achievement", "Finished"},
      {[] { AnalyticEvents::AchievementClaimed("Ace"); }, "Achievement", "Claimed"},
      {[] { AnalyticEvents::ClickedOnRateGame(); }, "Rate Game", "Clicked"},
      {[] { AnalyticEvents::ClickedOnMoreGames(); }, "More Games", "Clicked"},
      {[] { AnalyticEvents::ClickedOnFacebook(); }, "Facebook", "Clicked"},
      {[] { AnalyticEvents::BoughtPlane("Bush plane"); }, "Plane", "Bought"},
      {[] { AnalyticEvents::Tutorial(MA::Ended); }, "Tutorial", "Ended"},
      {[] { AnalyticEvents::ClickedOnVideoReward(); }, "RewardedVideo", "Clicked"},
  };
  // The category and action are streamed into the failure message, since the loop shares one
  // assertion among the cases.
  for (const Case& c : cases)
    EXPECT_EQ(linesOf(c.send), std::vector<std::string>{line(c.category, c.action)}) << c.category << " " << c.action;
  // A direct call shows that a label, when given, lands at the end of the line.
  EXPECT_EQ(linesOf([] { AnalyticsManager::SendEventToAnalytics("Shop", "Opened", "hangar"); }),
            std::vector<std::string>{" - ANALYTICS -  Category : Shop Action : Opened EventLabel : hangar"});
  // The call with a fourth argument must log nothing at Info level, even though debugging is still
  // on.
  EXPECT_TRUE(linesOf([] { AnalyticsManager::SendEventToAnalytics("Shop", "Opened", "hangar", 3); }).empty());
  AnalyticsManager::SetDebugging(false);
}

}  // namespace
}  // namespace wh
