// Which way the bot's lose goal takes for a mission's LOSE conditions, and
// where a missed drop is released.
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "missions/bot/BotGoals.h"
#include "missions/cargo/DropCargoCondition.h"
#include "missions/core/Mission.h"
#include "missions/crash/ConditionCrash.h"
#include "missions/waypoints/TimeCondition.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh::test {
namespace {

// Builds missions out of bare condition components to check what chooseLoseWay picks, then feeds
// hand-made targets to dropAway. A table row lists Cond values in the order they are added to a
// node, and the test turns each value into a component with its type, asks for the plan and
// compares its way and condition. No frame or step is run, so the answers rest on the components'
// settings alone.
enum class Cond { CrashLose, TimerLose, TimerWin, DropsLose, DropsWin };

struct Case {
  const char* what;
  std::vector<Cond> conditions;
  // Empty when no plan may come back.
  std::optional<LoseWay> expected;
};

template <class C>
void add(Node* n, ConditionType type) {
  n->addComponent<C>()->Type = type;
}

TEST(BotGoals, TheLoseGoalTakesTheMissionsOwnWayToLose) {
  // The order within a row is part of the test: in the fifth, DropsLose is added before TimerLose
  // and Countdown is still expected, so a choice of the first LOSE condition found would fail.
  const Case cases[] = {
      {"a crash only", {Cond::CrashLose}, LoseWay::Crash},
      {"a countdown beside the crash", {Cond::CrashLose, Cond::TimerLose}, LoseWay::Countdown},
      {"a survive-until-the-end clock is a win, not a way to lose", {Cond::TimerWin, Cond::CrashLose}, LoseWay::Crash},
      {"missed drops beside the crash", {Cond::DropsWin, Cond::CrashLose, Cond::DropsLose}, LoseWay::MissedDrops},
      {"the countdown before missed drops", {Cond::DropsLose, Cond::TimerLose, Cond::CrashLose}, LoseWay::Countdown},
      {"no LOSE condition at all", {Cond::TimerWin, Cond::DropsWin}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine bare;
    Node* n = bare.createNode("Mission");
    n->setActive(false);  // built, never run: only the components' settings count
    auto* mission = n->addComponent<Mission>();
    for (Cond k : c.conditions) switch (k) {
        case Cond::CrashLose: add<ConditionCrash>(n, ConditionType::LOSE); break;
        case Cond::TimerLose: add<TimeCondition>(n, ConditionType::LOSE); break;
        case Cond::TimerWin: add<TimeCondition>(n, ConditionType::WIN); break;
        case Cond::DropsLose: add<DropCargoCondition>(n, ConditionType::LOSE); break;
        case Cond::DropsWin: add<DropCargoCondition>(n, ConditionType::WIN); break;
      }
    const std::optional<LosePlan> plan = chooseLoseWay(*mission);
    // Once both sides agree on having a value, the continue below also keeps an empty c.expected
    // from being dereferenced.
    ASSERT_EQ(plan.has_value(), c.expected.has_value());
    if (!plan) continue;
    EXPECT_EQ(plan->way, *c.expected);
    ASSERT_NE(plan->condition, nullptr);
    EXPECT_EQ(plan->condition->Type, ConditionType::LOSE) << "the condition that should end the mission";
  }
}

TEST(BotGoals, AMissedDropIsReleasedBesideTheTargetsLineAndOtherTargetsStay) {
  BotTarget drop;
  drop.kind = BotTarget::Kind::Drop;
  drop.position = Vec3(100, 20, 300);
  drop.forward = Vec3(0, 0, 1);
  const std::optional<BotTarget> away = dropAway(drop);
  ASSERT_TRUE(away);
  EXPECT_EQ(away->kind, BotTarget::Kind::Drop);
  // With y and z held at 20 and 300 below, the whole miss distance has to lie along x, on either
  // side of 100.
  EXPECT_NEAR(distance(away->position, drop.position), GoalTargets::kMissDistance, 1e-3);
  EXPECT_NEAR(away->position.z, 300, 1e-3) << "beside its line, not short of or past it";
  EXPECT_NEAR(away->position.y, 20, 1e-3);

  BotTarget pickUp = drop;
  pickUp.kind = BotTarget::Kind::FlyThrough;
  EXPECT_EQ(dropAway(pickUp)->position, pickUp.position);
  EXPECT_FALSE(dropAway(std::nullopt));
}

}  // namespace
}  // namespace wh::test
