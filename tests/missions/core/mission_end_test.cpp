// How a mission ends: which condition ends it, what a win pays, what the
// result screens and the mission's end event say, in the real Game scene.
#include "missions/mission_rig.h"

#include "missions/core/MissionCondition.h"
#include "engine/ui/Text.h"
#include "game/menus/MissionInfoScreen.h"

namespace wh::test {
namespace {

// The tests bring a Mission to its end and check the outcome, the gold, the stars and the result
// screens. They do so either through MissionCondition components on the mission's node or by
// calling EndMission directly. Conditions are heard only after the node has been switched on
// again, so a test adds them, rewires the mission, attaches its Ends watcher and then reports a
// condition. Ends counts the end events as well as keeping the last result, so a mission that
// ended twice would show. An ended mission leaves time stopped, and loops that end one per pass
// unpause before the next flight.
struct Ends {
  int count = 0;
  bool won = false;
  // The handler captures this, so the Ends object must stay alive and in place while the mission
  // can still end.
  void watch(Mission* m) {
    m->OnMissionEnded.add([this](Mission*, bool w) {
      ++count;
      won = w;
    });
  }
};

// The component joins a node that is already on, so its type has no effect on the mission until
// rewire runs.
MissionCondition* addCondition(Mission* m, ConditionType type) {
  auto* c = m->node()->addComponent<MissionCondition>();
  c->Type = type;
  return c;
}

// A mission's conditions are wired when its node is switched on.
void rewire(Mission* m) {
  // The node is already on after fly, so it has to go off first for the second call to be a
  // change.
  m->node()->setActive(false);
  m->node()->setActive(true);
}

TEST_F(MissionTest, TheFirstOfTwoWinConditionsEndsTheMissionOnce) {
  Mission* m = fly(kRingCourse);
  ASSERT_NE(m, nullptr);
  MissionCondition* first = addCondition(m, ConditionType::WIN);
  MissionCondition* second = addCondition(m, ConditionType::WIN);
  rewire(m);
  Ends ends;
  ends.watch(m);
  const int victories = GameManager::Victories();

  // With an argument IsConditionMet writes the state, without one it reads it. Writing true to a
  // WIN condition ends the mission inside the call, so no frame is needed before the checks.
  first->IsConditionMet(true);
  EXPECT_EQ(ends.count, 1);
  EXPECT_TRUE(ends.won);
  EXPECT_EQ(m->Outcome(), std::optional<bool>(true));
  EXPECT_FALSE(m->node()->activeSelf()) << "an ended mission switches its node off";
  EXPECT_EQ(engine().time().timeScale, 0.0f) << "the game pauses";
  second->IsConditionMet(true);
  EXPECT_EQ(ends.count, 1) << "the second condition is no longer heard";
  EXPECT_EQ(GameManager::Victories(), victories + 1);
  // The run starts without gold, so the balance is the win prize plus the no-restart prize, 100 +
  // 30 = 130. The hidden star's 50 is missing because it was not picked up.
  EXPECT_EQ(gold(), kPrize1 + kPrize3);
}

TEST_F(MissionTest, WinAndLoseInTheSameFrameEndWithWhicheverReportsFirst) {
  for (const bool winFirst : {true, false}) {
    SCOPED_TRACE(winFirst ? "win reports first" : "lose reports first");
    Mission* m = fly(kRingCourse);
    ASSERT_NE(m, nullptr);
    MissionCondition* win = addCondition(m, ConditionType::WIN);
    MissionCondition* lose = addCondition(m, ConditionType::LOSE);
    rewire(m);
    Ends ends;
    ends.watch(m);
    (winFirst ? win : lose)->IsConditionMet(true);
    (winFirst ? lose : win)->IsConditionMet(true);
    EXPECT_EQ(ends.count, 1);
    EXPECT_EQ(ends.won, winFirst);
    Node* won = ui().find("Game UI/Mission screens/Mission won");
    Node* lost = ui().find("Game UI/Mission screens/Mission lost");
    ASSERT_TRUE(won && lost);
    EXPECT_EQ(won->activeSelf(), winFirst);
    EXPECT_EQ(lost->activeSelf(), !winFirst);
    // The screen must hold the very MissionInfo object that the rig made current, not merely an
    // equal one.
    EXPECT_EQ((winFirst ? won : lost)->getComponent<MissionInfoScreen>()->_missionInfo, info_);
    GameManager::UnpauseGame();
  }
}

TEST_F(MissionTest, ASecondaryConditionOnlyStoresItsState) {
  Mission* m = fly(kRingCourse);
  MissionCondition* side = addCondition(m, ConditionType::SECONDARY);
  rewire(m);
  int heard = 0;
  side->ConditionStatusChanged.add([&](bool) { ++heard; });
  side->IsConditionMet(true);
  side->IsConditionMet(true);
  EXPECT_TRUE(side->IsConditionMet());
  EXPECT_EQ(heard, 1) << "writing the same value again is not a change";
  // An empty outcome means the mission is still undecided.
  EXPECT_FALSE(m->Outcome());
  EXPECT_TRUE(m->node()->activeSelf());
}

// What a win pays and shows, by what was earned before and how the run began.
struct PayCase {
  const char* name;
  // Star 1 is the hidden star and star 2 the one for flying without a restart.
  bool star1Before, star2Before, restart;
  // goldAdded is what reaches the balance, shown is the figure on the win screen. They differ when
  // a star from an earlier run is displayed but not paid again.
  int goldAdded, shown;
};

TEST_F(MissionTest, AWinPaysTheWinAndNoRestartPrizesOfThisRunAndShowsEveryStarUnlocked) {
  constexpr int p1 = kPrize1, p2 = kPrize2, p3 = kPrize3;
  // With prizes of 100, 50 and 30, a restarted run whose no-restart star was earned earlier pays
  // 100 but shows 130. A clean run with every star already earned pays 130 and shows 180.
  const PayCase cases[] = {
      {"first win", false, false, false, p1 + p3, p1 + p3},
      {"hidden star found in an earlier run", true, false, false, p1 + p3, p1 + p2 + p3},
      {"after a restart", false, false, true, p1, p1},
      {"after a restart, no-restart star from an earlier run", false, true, true, p1, p1 + p3},
      {"again, every star already earned", true, true, false, p1 + p3, p1 + p2 + p3},
  };
  int mission = 5;
  for (const PayCase& c : cases) {
    SCOPED_TRACE(c.name);
    ++mission;  // a mission of its own for each case: the stars start clear
    if (c.star1Before) progress()->UnlockStar(mission, 1);
    if (c.star2Before) progress()->UnlockStar(mission, 2);
    Mission* m = fly(kRingCourse, c.restart);
    // fly sets the current mission and the info's id to the ring course, so both are replaced
    // after it. The course flown stays the same while the stars are kept under the case's own
    // number.
    GameManager::CurrentMission(mission);
    info_->_id = mission;
    const int before = gold();
    m->EndMission(true);
    EXPECT_EQ(gold() - before, c.goldAdded);
    EXPECT_EQ(m->ShownAmount(), c.shown);
    // The win screen counts its gold up in 1 s of real time over the paused game.
    for (int i = 0; i < 15; ++i) engine().frame(0.1f);
    // Fifteen frames of 0.1 s make 1.5 s, so the count has reached its final figure by now.
    const Node* shownGold = ui().find("Game UI/Mission screens/Mission won/Gold");
    ASSERT_NE(shownGold, nullptr);
    EXPECT_EQ(shownGold->getComponent<Text>()->text, std::to_string(c.shown));
    EXPECT_TRUE(star(mission, 0));
    // A restart withholds this star from the run but does not take away one earned before.
    EXPECT_EQ(star(mission, 2), c.star2Before || !c.restart);
    GameManager::UnpauseGame();
  }
}

TEST_F(MissionTest, ALostMissionPaysNothingAndEndsWithoutSoundOrAchievementNodes) {
  // The Game scene has no "AchievementManager" and its aircraft no SoundManager yet: both are skipped.
  Mission* m = fly(kRingCourse);
  const int victories = GameManager::Victories();
  m->EndMission(false);
  EXPECT_EQ(gold(), 0);
  EXPECT_FALSE(star(kRingCourse, 0));
  EXPECT_EQ(GameManager::Victories(), victories);
  EXPECT_EQ(m->Outcome(), std::optional<bool>(false));
}

TEST_F(MissionTest, AMissionWithoutGameManagerOrScreensEndsAndSaysWhatItMissed) {
  Engine bare;
  Node* n = bare.createNode("Mission");
  auto* m = n->addComponent<Mission>();
  auto* c = n->addComponent<MissionCondition>();
  c->Type = ConditionType::LOSE;
  // The condition was added while the node was on, so the node goes off and on to have it wired,
  // as in rewire.
  n->setActive(false);
  n->setActive(true);
  bare.frame(0.0f);
  c->IsConditionMet(true);
  EXPECT_EQ(m->Outcome(), std::optional<bool>(false));
  EXPECT_FALSE(n->activeSelf());
}

TEST_F(MissionTest, TheHiddenStarPaysOnceOverTwoRuns) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "second run");
    Mission* m = fly(kRingCourse);
    Node* pickup = part(m, "Star");
    ASSERT_NE(pickup, nullptr);
    // Read anew in each run, because the gold and the star outlast the reload of the scene. The
    // gain is 50 in the first run and 0 in the second.
    const int before = gold();
    placeAt(pickup->position());
    EXPECT_TRUE(star(kRingCourse, 1));
    EXPECT_EQ(gold() - before, run == 0 ? kPrize2 : 0);
    EXPECT_FALSE(pickup->activeSelf()) << "the pickup hides once found";
  }
}

TEST_F(MissionTest, SwitchingTheMissionOnPlacesTheAircraftAtItsSpawnPointAtItsRestHeight) {
  Mission* m = fly(kRingCourse);
  const Vec3 spawn = part(m, "Spawn")->position();
  EXPECT_NEAR(player_->position().x, spawn.x, 0.01f);
  EXPECT_NEAR(player_->position().z, spawn.z, 0.01f);
  EXPECT_NEAR(player_->position().y - spawn.y, 1.23f, 0.05f) << "the trainer's root rests 1.23 m above the runway";
  // Two seconds of physics would reveal a bad placement: too low could crash the aircraft, too
  // high could leave it off its wheels.
  frames(120);
  EXPECT_FALSE(aircraft()->IsCrashed());
  EXPECT_TRUE(aircraft()->IsGrounded());
}

}  // namespace
}  // namespace wh::test
