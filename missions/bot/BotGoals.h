#pragma once
// What the bot sets out to do in a mission (`windhop --bot --bot-goal`): win
// it, take its hidden star first and then win it, or lose it the way it is
// meant to be lost.
//
// The way to lose comes from the mission's LOSE conditions, in this order: a
// countdown (fly its start gate, then circle 150 m above the gate until the
// clock runs out), missed drops (drop away from the targets), else a crash
// (dive into the ground ahead of the spawn point, with the pilot's ground
// clearance taken away).
//
// GoalTargets wraps the running mission's target source (MissionTargets):
// for the win it passes the mission's targets on; for the star it names the
// star (a Collect target) while the star is not taken; for a loss it names
// the targets of the chosen way. Once the mission has ended, verdict() says
// whether the goal was met. Units: m.
#include "missions/bot/BotPilot.h"
#include "missions/bot/BotTarget.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wh {

class Mission;
class MissionCondition;
class MissionTargets;
class Star;

enum class BotGoal { Win, Star, Lose };

/// "win", "star" or "lose"; empty for anything else.
std::optional<BotGoal> botGoalNamed(std::string_view name);

enum class LoseWay { Countdown, MissedDrops, Crash };
const char* loseWayName(LoseWay way);

struct LosePlan {
  LoseWay way = LoseWay::Crash;
  const MissionCondition* condition = nullptr;  ///< the LOSE condition that should end it
};

/// How `mission` is meant to be lost, from the LOSE conditions on its node
/// (a WIN countdown is a survive-until-the-end clock, not a way to lose);
/// empty when it has none.
std::optional<LosePlan> chooseLoseWay(const Mission& mission);

/// Missed drops: the due target moved `kMissDistance` m to the side of its
/// line when it is a Drop, so the load falls clear of every target; any other
/// target (a pick-up on the way) as it is. The drop flying builds on it.
std::optional<BotTarget> dropAway(const std::optional<BotTarget>& due);

class GoalTargets : public BotTargetSource {
 public:
  static constexpr double kMissDistance = 400;  ///< m beside a drop target
  static constexpr double kDawdleHeight = 150;  ///< m above the countdown's start gate

  GoalTargets(std::unique_ptr<BotTargetSource> mission, BotGoal goal);
  ~GoalTargets() override;

  std::optional<BotTarget> dueTarget() override;
  std::optional<bool> outcome() override;

  /// The pilot's settings for the goal: for a crash, no ground clearance and
  /// a steep dive (a helicopter: `crash`, a dive of its own). False while no mission runs yet: ask again.
  bool prepare(BotPilot::Settings& settings);
  /// Once the mission has ended: empty when the goal was met (or is the win),
  /// else the line that says how it was missed; `met` says which.
  std::string verdict(bool& met);

 private:
  Mission* mission();
  Star* star();

  std::unique_ptr<BotTargetSource> inner_;
  MissionTargets* targets_ = nullptr;  ///< inner_, when it reads a running mission
  BotGoal goal_;
  std::optional<LosePlan> plan_;
  bool planned_ = false;
  bool starTaken_ = false;
  Vec3 starForward_{0, 0, 0};  ///< the line to the star, fixed when first named
};

}  // namespace wh
