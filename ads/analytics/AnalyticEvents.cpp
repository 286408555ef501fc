/*
 * Turns each player event into a category and an action and hands the pair to AnalyticsManager
 * through one local helper. Free-flight, tutorial and mission actions are spelled by the name()
 * overloads, and the others come from the class constants.
 */
#include "ads/analytics/AnalyticEvents.h"

#include "ads/analytics/AnalyticsManager.h"

#include <fmt/format.h>

namespace wh {
namespace {
// Uses the two-argument overload, so the label is empty for every event sent from here.
void send(const char* category, const std::string& action) { AnalyticsManager::SendEventToAnalytics(category, action); }
}  // namespace

// Only Started is tested for, so any other value reads as "Ended".
const char* AnalyticEvents::name(MissionAction a) { return a == MissionAction::Started ? "Started" : "Ended"; }
const char* AnalyticEvents::name(MissionResult r) { return r == MissionResult::Succes ? "Succes" : "Failed"; }

void AnalyticEvents::Mission(const std::string&, MissionAction missionAction, MissionResult missionResult) {
  // The result is left out for a start, so the default Failed of a mission that has just begun
  // never reaches the action text.
  send(MISSION_KEY, missionAction == MissionAction::Started
                        ? std::string(name(missionAction))
                        : fmt::format("{0} - {1}", name(missionAction), name(missionResult)));
}

void AnalyticEvents::FreeFlight(MissionAction missionAction) { send(FREEFLIGHT_KEY, name(missionAction)); }
void AnalyticEvents::AchievementFinished(const std::string&) { send(ACHIEVEMENT_KEY, FINISHED_ACTION); }
void AnalyticEvents::AchievementClaimed(const std::string&) { send(ACHIEVEMENT_KEY, CLAIMED_ACTION); }
void AnalyticEvents::ClickedOnRateGame() { send(RATEGAME_KEY, CLICKED_ACTION); }
void AnalyticEvents::ClickedOnMoreGames() { send(MOREGAMES_KEY, CLICKED_ACTION); }
void AnalyticEvents::ClickedOnFacebook() { send(FACEBOOK_KEY, CLICKED_ACTION); }
void AnalyticEvents::BoughtPlane(const std::string&) { send(PLANE_KEY, BOUGHT_ACTION); }
void AnalyticEvents::Tutorial(MissionAction missionAction) { send(TUTORIAL_KEY, name(missionAction)); }
void AnalyticEvents::ClickedOnVideoReward() { send(REWARDEDVIDEO_KEY, CLICKED_ACTION); }

}  // namespace wh
