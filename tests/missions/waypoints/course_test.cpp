// Courses of rings, landing zones and countdowns, flown by placing the real
// trainer in the fixture missions' trigger volumes.
#include "missions/mission_rig.h"

#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "missions/waypoints/ConditionWaypoints.h"
#include "missions/waypoints/LandWaypoint.h"
#include "missions/waypoints/TimeCondition.h"
#include "missions/waypoints/TimerLabel.h"
#include "missions/waypoints/TimerStarter.h"

#include <cmath>
#include <vector>

namespace wh::test {
namespace {

struct Marks {
  std::vector<std::string> log;  ///< "+id" or "-id"
  std::vector<std::string> held;
  void watch(Mission* m) {
    m->OnAddLandMark.add([this](Mission*, const LandmarkMessageEvent& e) {
      log.push_back("+" + e.MarkID);
      held.push_back(e.MarkID);
      EXPECT_EQ(e.Objective, MissionType::CheckPoint);
    });
    m->OnRemoveLandMark.add([this](Mission*, const LandmarkMessageEvent& e) {
      log.push_back("-" + e.MarkID);
      std::erase(held, e.MarkID);
    });
  }
};

TEST_F(MissionTest, AThreeRingCourseShowsOneRingAndOneMarkAtATimeAndIsWonOnTheThird) {
  // Marks are announced when the course starts, so listen before its first frame.
  info_->_id = kRingCourse;
  GameManager::CurrentMission(kRingCourse);
  GameManager::CurrentMissionInfo(info_);
  ASSERT_TRUE(engine().scenes().loadScene("Game"));
  Marks marks;
  // The fixture's mission switches on as it is added; its course starts in the next frame.
  ASSERT_EQ(FixtureMissions::AddToScene(engine().activeScene(), fixturesFile()), "");
  Mission* m = engine().find("Fixture missions")->child(kRingCourse)->getComponent<Mission>();
  marks.watch(m);
  player_ = engine().findWithTag("Player");
  model()->crashType = GAircraft::TCrashType::none;
  frames(1);
  auto* course = m->node()->getComponent<ConditionWaypoints>();
  ASSERT_NE(course, nullptr);
  const std::string k = std::to_string(course->_conditionID);
  Node* rings[3] = {part(m, "Ring 1"), part(m, "Ring 2"), part(m, "Ring 3")};
  ASSERT_TRUE(rings[0] && rings[1] && rings[2]);

  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("ring " + std::to_string(i + 1));
    for (int j = 0; j < 3; ++j) EXPECT_EQ(rings[j]->activeSelf(), j == i) << "only the due ring is shown";
    ASSERT_EQ(marks.held, std::vector<std::string>{"Waypoint_" + k + "_" + std::to_string(i)});
    EXPECT_FALSE(m->Outcome());
    placeAt(rings[i]->position());
  }
  EXPECT_EQ(marks.log, (std::vector<std::string>{"+Waypoint_" + k + "_0", "-Waypoint_" + k + "_0",
                                                 "+Waypoint_" + k + "_1", "-Waypoint_" + k + "_1",
                                                 "+Waypoint_" + k + "_2", "-Waypoint_" + k + "_2"}));
  EXPECT_TRUE(marks.held.empty());
  EXPECT_TRUE(course->IsConditionMet());
  EXPECT_EQ(m->Outcome(), std::optional<bool>(true));
}

TEST_F(MissionTest, FlyingThroughARingNotYetDueDoesNothing) {
  Mission* m = fly(kRingCourse);
  auto* course = m->node()->getComponent<ConditionWaypoints>();
  placeAt(part(m, "Ring 2")->position());
  EXPECT_EQ(course->_currentWaypoint, 0);
  EXPECT_TRUE(part(m, "Ring 1")->activeSelf());
  EXPECT_FALSE(part(m, "Ring 2")->activeSelf());
}

TEST_F(MissionTest, ConditionNumbersKeepCountingAcrossMissionLoads) {
  Mission* first = fly(kRingCourse);
  const int a = first->node()->getComponent<ConditionWaypoints>()->_conditionID;
  Mission* second = fly(kRingCourse);
  EXPECT_EQ(second->node()->getComponent<ConditionWaypoints>()->_conditionID, a + 1);
}

// The landing zone with a body of our own in it, held at a set speed: the
// trainer's wheels would not let a test choose its speed to the last digit.
struct ZoneCase {
  const char* name;
  float entrySpeed, thenSpeed;
  bool crashed, reached;
};

TEST_F(MissionTest, ALandingZoneIsReachedOnlyWhenTheAircraftInsideIsSlowerThan5MetresPerSecond) {
  const ZoneCase cases[] = {
      {"entered at 30 m/s and still fast", 30, 30, false, false},
      {"entered at 30 m/s, then 4.9 m/s", 30, 4.9f, false, true},
      {"exactly 5 m/s", 5, 5, false, false},
      {"4.9 m/s on entry", 4.9f, 4.9f, false, true},
      {"a wreck at rest", 0, 0, true, false},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    Mission* m = fly(kGrassStripLanding);
    Node* zone = part(m, "Landing zone");
    ASSERT_TRUE(zone && zone->activeSelf());
    // The trainer is the player, held still outside the zone: only the test body moves.
    Node* probe = engine().createNode("Probe");
    auto* probeBody = probe->addComponent<Rigidbody>();
    probeBody->useGravity = false;
    probe->addComponent<BoxCollider>()->size = Vec3(2, 1, 4);
    auto* probeModel = probe->addComponent<GAircraft>();
    probeModel->globalDebugNodes = false;
    probeModel->initializeLineRenderers = false;
    probeModel->crashType = GAircraft::TCrashType::none;
    auto* probeAircraft = probe->addComponent<Aircraft>();
    probe->setPosition(zone->position() + Vec3(0, 3, -100));
    frames(1);
    probeAircraft->setIsCrashed(c.crashed);
    auto hold = [&](float speed, int n) {
      for (int i = 0; i < n; ++i) {
        probeBody->setVelocity(Vec3(0, 0, speed));
        frames(1);
      }
    };
    hold(c.entrySpeed, 3);
    hold(c.thenSpeed, 10);
    EXPECT_EQ(m->Outcome().has_value(), c.reached);
    EXPECT_EQ(zone->activeSelf(), !c.reached);
    GameManager::UnpauseGame();
  }
}

TEST_F(MissionTest, TheCountdownLabelCountsGameTimeFromTheGateAndTurnsRedAtNineSeconds) {
  Mission* m = fly(kCountdownCourse);
  auto* timer = m->node()->getComponent<TimeCondition>();
  ASSERT_NE(timer, nullptr);
  timer->_timeLimitInSeconds = 60;
  Node* label = ui().find("Game UI/Mission screens/Countdown");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(timer->RemainingTime(), TimeCondition::kNotStarted) << "a defined value before the gate";
  EXPECT_FALSE(label->activeSelf()) << "no countdown before the gate";

  auto* text = label->getComponent<Text>();
  std::string atTheGate;
  // Heard after the countdown's own handler: what the label shows as the gate is passed.
  timer->_startTrigger->StartReached.add([&] { atTheGate = text->text; });
  model()->placeAt(part(m, "Start gate")->position(), Vec3(0), true, 0.0f);
  while (!timer->Started()) frames(1);
  body()->isKinematic = true;  // hold the trainer where it is while the clock runs
  ASSERT_TRUE(label->activeSelf());
  EXPECT_EQ(atTheGate, "01:00");
  const Vec4 white = text->color;
  auto runTo = [&](int remaining) {
    while (timer->RemainingTime() > remaining) frames(1);
    frames(1);
  };
  runTo(10);
  EXPECT_EQ(text->text, "00:10");
  EXPECT_EQ(text->color, white);
  runTo(9);
  EXPECT_EQ(text->text, "00:09");
  EXPECT_EQ(text->color, TimerLabel::kRed);
  EXPECT_FALSE(m->Outcome());
  while (!m->Outcome()) frames(1);
  EXPECT_EQ(m->Outcome(), std::optional<bool>(false)) << "a LOSE countdown that runs out loses";
  EXPECT_NEAR(engine().time().time - timer->_timeStart, 60.0, 0.05) << "60 s of game time after the gate";
}

TEST_F(MissionTest, ACountdownOfNoSecondsIsMetInTheFrameThatPassesTheGate) {
  Mission* m = fly(kCountdownCourse);
  auto* timer = m->node()->getComponent<TimeCondition>();
  timer->_timeLimitInSeconds = 0;
  model()->placeAt(part(m, "Start gate")->position(), Vec3(0), true, 0.0f);
  EXPECT_FALSE(m->Outcome());
  while (!timer->Started()) frames(1);
  EXPECT_EQ(m->Outcome(), std::optional<bool>(false));
}

TEST_F(MissionTest, TimerLabelFormatsMinutesWithAtLeastTwoDigits) {
  const std::pair<int, const char*> cases[] = {{75, "01:15"}, {600, "10:00"}, {5999, "99:59"},
                                               {6000, "100:00"}, {0, "00:00"}, {-3, "00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(TimerLabel::Format(seconds), text) << seconds;
}

}  // namespace
}  // namespace wh::test
