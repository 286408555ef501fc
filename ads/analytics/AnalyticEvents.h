#pragma once
// The catalogue of player events: each sends a category and an action (and an
// empty label) to the AnalyticsManager. Arguments the catalogue names but does
// not send (mission, achievement and aircraft names) are kept for a reporting
// service attached later, which takes category, action and label unchanged.
#include <string>

namespace wh {

class AnalyticEvents {
 public:
  static constexpr const char* MISSION_KEY = "Mission";
  static constexpr const char* FREEFLIGHT_KEY = "Free Flight";
  static constexpr const char* ACHIEVEMENT_KEY = "Achievement";
  static constexpr const char* RATEGAME_KEY = "Rate Game";
  static constexpr const char* MOREGAMES_KEY = "More Games";
  static constexpr const char* FACEBOOK_KEY = "Facebook";
  static constexpr const char* PLANE_KEY = "Plane";
  static constexpr const char* TUTORIAL_KEY = "Tutorial";
  static constexpr const char* REWARDEDVIDEO_KEY = "RewardedVideo";
  static constexpr const char* CLICKED_ACTION = "Clicked";
  static constexpr const char* BOUGHT_ACTION = "Bought";
  static constexpr const char* FINISHED_ACTION = "Finished";
  static constexpr const char* CLAIMED_ACTION = "Claimed";

  // The member names are written into actions as they stand ("Succes" included).
  enum class MissionAction { Started = 0, Ended = 1 };
  enum class MissionResult { Failed = 0, Succes = 1 };
  static const char* name(MissionAction a);
  static const char* name(MissionResult r);

  /// "Started", or "Ended - Succes" / "Ended - Failed".
  static void Mission(const std::string& missionName, MissionAction missionAction,
                      MissionResult missionResult = MissionResult::Failed);
  static void FreeFlight(MissionAction missionAction);
  static void AchievementFinished(const std::string& achievementName);
  static void AchievementClaimed(const std::string& achievementName);
  static void ClickedOnRateGame();
  static void ClickedOnMoreGames();
  static void ClickedOnFacebook();
  static void BoughtPlane(const std::string& planeName);
  static void Tutorial(MissionAction missionAction);
  static void ClickedOnVideoReward();
};

}  // namespace wh
