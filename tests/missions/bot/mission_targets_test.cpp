// What the mission bot is told to fly to in each fixture mission, and how it
// learns the outcome; the source is the one the missions library registers.
#include "missions/mission_rig.h"

#include "missions/bot/BotTarget.h"
#include "missions/waypoints/TimeCondition.h"

namespace wh::test {
namespace {

// Flies fixture missions and compares the targets named by the source from makeMissionTargets with
// the missions' own scene nodes. The same source is asked again after the aircraft is placed in a
// ring or gate, a target is switched off or a countdown runs, so the tests follow it from one due
// target to the next and on to the outcome. The shared check here allows 5 m in position but wants
// the node's forward and the exact radius; its ASSERTs leave only this helper, so the calling test
// carries on after a failure.
void expectTarget(const std::optional<BotTarget>& t, BotTarget::Kind kind, const Node* at, double radius) {
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->kind, kind);
  ASSERT_NE(at, nullptr);
  EXPECT_LT(distance(t->position, at->position()), 5.0f) << at->name();
  EXPECT_LT(distance(t->forward, at->forward()), 1e-4f);
  EXPECT_DOUBLE_EQ(t->radius, radius);
}

TEST_F(MissionTest, TheRingCourseNamesEachDueRingInTurnThenTheWin) {
  Mission* m = fly(kRingCourse);
  auto source = makeMissionTargets(engine().activeScene());
  ASSERT_NE(source, nullptr) << "the missions library registers its source when it loads";
  for (const char* ring : {"Ring 1", "Ring 2", "Ring 3"}) {
    SCOPED_TRACE(ring);
    expectTarget(source->dueTarget(), BotTarget::Kind::FlyThrough, part(m, ring), 20.0);
    EXPECT_FALSE(source->outcome());
    // Being put at the ring's centre has to count as passing it, or the next round would still be
    // given this ring.
    placeAt(part(m, ring)->position());
  }
  EXPECT_FALSE(source->dueTarget());
  // Comparing with a filled optional asks for both a decided mission and a win.
  EXPECT_EQ(source->outcome(), std::optional<bool>(true));
}

TEST_F(MissionTest, TheGrassStripLandingNamesItsZoneToLandIn) {
  Mission* m = fly(kGrassStripLanding);
  auto source = makeMissionTargets(engine().activeScene());
  expectTarget(source->dueTarget(), BotTarget::Kind::Land, part(m, "Landing zone"), 20.0);
}

TEST_F(MissionTest, TheCargoDropNamesItsTargetToDropOnUntilItIsServed) {
  Mission* m = fly(kCargoDrop);
  auto source = makeMissionTargets(engine().activeScene());
  Node* target = part(m, "Target 1");
  const std::optional<BotTarget> t = source->dueTarget();
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->kind, BotTarget::Kind::Drop);
  // The trigger's middle, 10 m over the runway; the radius is half its 40 m square.
  EXPECT_LT(distance(t->position, target->position() + Vec3(0, 10, 0)), 0.01f);
  EXPECT_DOUBLE_EQ(t->radius, 20.0);
  target->setActive(false);  // as a delivery leaves it
  EXPECT_FALSE(source->dueTarget());
}

TEST_F(MissionTest, ACountdownCourseNamesItsStartGateUntilItIsPassed) {
  for (const Fixture f : {kCountdownCourse, kTooShortCountdown}) {
    SCOPED_TRACE(f);
    Mission* m = fly(f);
    auto source = makeMissionTargets(engine().activeScene());
    expectTarget(source->dueTarget(), BotTarget::Kind::FlyThrough, part(m, "Start gate"), 20.0);
    placeAt(part(m, "Start gate")->position());
    // Passing the gate has two effects, checked in turn: the clock starts, and Ring 1 becomes the
    // due target.
    ASSERT_TRUE(m->node()->getComponent<TimeCondition>()->Started());
    expectTarget(source->dueTarget(), BotTarget::Kind::FlyThrough, part(m, "Ring 1"), 20.0);
  }
}

TEST_F(MissionTest, TheTooShortCountdownIsLostAndTheSourceSaysSo) {
  Mission* m = fly(kTooShortCountdown);
  auto source = makeMissionTargets(engine().activeScene());
  placeAt(part(m, "Start gate")->position());
  // Held still, the aircraft can't fly on through the rings while the countdown runs.
  body()->isKinematic = true;
  // The negation tests whether an outcome exists, not its value, so a loss, which holds false,
  // ends the loop too; 600 frames are the limit.
  for (int i = 0; i < 60 * 10 && !source->outcome(); ++i) frames(1);
  EXPECT_EQ(source->outcome(), std::optional<bool>(false));
  EXPECT_FALSE(source->dueTarget());
}

TEST_F(MissionTest, FreeFlightHasNoTarget) {
  fly(0);
  auto source = makeMissionTargets(engine().activeScene());
  EXPECT_FALSE(source->dueTarget());
  EXPECT_FALSE(source->outcome());
}

}  // namespace
}  // namespace wh::test
