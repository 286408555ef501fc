// Cargo in the real Game world: the fixture cargo mission hangs a crate under
// the trainer, the HUD's drop button releases it, and it falls as a body into
// the target or onto the runway, where it is reported missed after 10 s.
#include "missions/mission_rig.h"

#include "common/AllocationCounter.h"
#include "engine/physics/Collider.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/physics/FixedJoint.h"
#include "missions/cargo/Cargo.h"
#include "missions/cargo/CargoSetup.h"
#include "missions/cargo/CargoTrigger.h"
#include "missions/cargo/DropCargoCondition.h"

#include <cmath>
#include <string>
#include <vector>

namespace wh::test {
namespace {

// Follows one crate in the fixture cargo mission from hanging under the aircraft to its delivery
// or miss. Most tests call flyHeldAt first, which freezes the aircraft at a point, waits for the
// crate to hang and sets cargo_; they then release it by the HUD button, the V key or Cargo::Drop
// and run frames until a trigger takes it or the time for a miss has passed. Results are read from
// the hits of DropCargoCondition, the CargoReceived callbacks and the mission's outcome.
constexpr int kStepsPerSecond = 60;

class CargoTest : public MissionTest {
 protected:
  /// The cargo mission with the trainer held still (kinematic) at `p`, the crate hung under it.
  Mission* flyHeldAt(const Vec3& p) {
    GameManager::TutorialCompleted(true);  // no first-flight tutorial over the HUD
    Mission* m = fly(kCargoDrop);
    placeAt(p);
    body()->isKinematic = true;
    // 70 frames: the second after which the crate appears, and ten more to spare.
    frames(kStepsPerSecond + 10);
    cargo_ = part(m, "Cargo");
    return m;
  }
  // The mission's node can carry several of these conditions, told apart only by Type; the first
  // match is returned, or null if there is none.
  DropCargoCondition* condition(Mission* m, ConditionType type) {
    for (DropCargoCondition* c : m->node()->getComponents<DropCargoCondition>())
      if (c->Type == type) return c;
    return nullptr;
  }
  // The node found is dereferenced at once, so this may only be called while the volume exists.
  CargoTrigger* missReceiver() { return engine().find("Water crash volume")->getComponent<CargoTrigger>(); }
  /// A LOSE condition counting the misses reported to the water crash volume, on a node of its own.
  DropCargoCondition* missCounter(int targetAmount) {
    // Type, amount and triggers are all set before the frame below runs, so the condition's first
    // frame already sees them.
    auto* c = engine().createNode("Miss counter")->addComponent<DropCargoCondition>();
    c->Type = ConditionType::LOSE;
    c->_targetAmount = targetAmount;
    c->_triggers = {missReceiver()};
    frames(1);
    return c;
  }
  // False when the button can't be reached, in which case no click is tried.
  bool pressDrop() { return ui().reachable("HUD Screen/DropButton") && ui().click("HUD Screen/DropButton"); }
  double now() { return engine().time().time; }
  /// Frames until `seconds` of game time have passed since `since`.
  void runUntilTime(double since, double seconds) {
    // Time is counted from `since`, so successive calls can set later deadlines for the same drop;
    // the limit of 1800 frames ends the loop even if the clock stands still.
    for (int i = 0; i < kStepsPerSecond * 30 && now() - since < seconds; ++i) frames(1);
  }

  // Null until flyHeldAt sets it. The node belongs to the scene, so it must not be used after
  // being destroyed.
  Node* cargo_ = nullptr;
};

TEST_F(CargoTest, TheDropButtonShowsOnlyWhileALoadHangsOrFalls) {
  GameManager::TutorialCompleted(true);
  fly(0);
  frames(kStepsPerSecond);
  EXPECT_FALSE(ui().reachable("HUD Screen/DropButton")) << "free flight has nothing to drop";
  flyHeldAt(Vec3(0, 40, -100));
  EXPECT_TRUE(ui().reachable("HUD Screen/DropButton")) << "a load hangs";
}

TEST_F(CargoTest, TheCrateHangsUnderTheAircraftOneSecondIntoTheMission) {
  Mission* m = fly(kCargoDrop);
  placeAt(Vec3(0, 60, 200));
  body()->isKinematic = true;
  Node* cargo = part(m, "Cargo");
  EXPECT_FALSE(cargo->activeInHierarchy()) << "not yet: it comes a second into the mission";
  frames(kStepsPerSecond + 10);
  ASSERT_TRUE(cargo->activeInHierarchy());
  EXPECT_TRUE(cargo->getComponent<Cargo>()->Hanging());
  frames(kStepsPerSecond);
  // The crate's place is 1.3 m below the aircraft's position, here at y = 58.7, with 0.3 m allowed
  // for play in the joint.
  EXPECT_NEAR(distance(cargo->position(), Vec3(0, 60 - 1.3f, 200)), 0.0f, 0.3f) << "held on its joint";
  EXPECT_FALSE(cargo->getComponent<Collider>()->enabled()) << "no collider while it hangs";
}

TEST_F(CargoTest, DroppedOverTheTargetItFallsAndIsDeliveredWhichWinsTheMission) {
  Mission* m = flyHeldAt(Vec3(0, 60, 200));
  DropCargoCondition* win = condition(m, ConditionType::WIN);
  ASSERT_NE(win, nullptr);
  std::vector<std::string> removed;
  m->OnRemoveLandMark.add([&](Mission*, const LandmarkMessageEvent& e) { removed.push_back(e.MarkID); });
  const float y0 = cargo_->position().y;
  ASSERT_TRUE(pressDrop());
  const double dropped = now();
  EXPECT_TRUE(cargo_->getComponent<Cargo>()->Dropping());
  frames(kStepsPerSecond / 2);
  // Free fall from 1 m/s down: 1·t + 9.81·t²/2.
  const float t = static_cast<float>(now() - dropped);
  // After half a second, for example, the crate has fallen 0.5 + 1.23 = 1.73 m and sinks at 1 +
  // 4.9 = 5.9 m/s.
  EXPECT_NEAR(y0 - cargo_->position().y, t + 9.81f * t * t / 2, 0.1f);
  EXPECT_NEAR(cargo_->getComponent<Rigidbody>()->velocity().y, -(1 + 9.81f * t), 0.1f);
  for (int i = 0; i < kStepsPerSecond * 5 && !m->Outcome(); ++i) frames(1);
  EXPECT_EQ(win->_hits, 1);
  EXPECT_EQ(m->Outcome(), std::optional<bool>(true));
  EXPECT_FALSE(cargo_->activeInHierarchy()) << "the load is taken";
  EXPECT_FALSE(part(m, "Target 1")->activeInHierarchy()) << "the target is used up";
  EXPECT_EQ(removed, std::vector<std::string>{win->MarkID(1)});
}

TEST_F(CargoTest, AMissIsReportedOnceTenSecondsAfterTheDropHoweverOftenDropIsPressed) {
  Mission* m = flyHeldAt(Vec3(0, 40, -100));
  DropCargoCondition* lose = missCounter(1);
  int misses = 0;
  missReceiver()->CargoReceived.add([&](CargoTrigger*) { ++misses; });
  ASSERT_TRUE(pressDrop());
  const double dropped = now();
  frames(5);
  // The button is still reachable while the load falls; neither this press nor the direct Drop
  // below may restart the wait or add a second report.
  ASSERT_TRUE(pressDrop());
  cargo_->getComponent<Cargo>()->Drop();
  runUntilTime(dropped, 10.0);
  EXPECT_EQ(misses, 0) << "not before 10.2 s";
  EXPECT_LT(cargo_->position().y, 14.0f) << "it lies on the runway";
  runUntilTime(dropped, 12.0);
  EXPECT_EQ(misses, 1);
  EXPECT_EQ(lose->_hits, 1);
  EXPECT_TRUE(lose->IsConditionMet());
  runUntilTime(dropped, 25.0);
  EXPECT_EQ(misses, 1) << "the second press started no second report";
  // The counter's LOSE condition is met, but it sits on a node of its own, so the mission stays
  // undecided.
  EXPECT_FALSE(m->Outcome());
  // The aircraft flies on after the dropped load's node is gone.
  Node::destroy(cargo_);
  // Free to move again, the aircraft is stepped without its former load; a position that is not
  // finite would show that the physics had broken down.
  body()->isKinematic = false;
  frames(30);
  EXPECT_FALSE(m->Outcome());
  EXPECT_TRUE(std::isfinite(player_->position().y));
}

TEST_F(CargoTest, ALoadDeliveredToATriggerOnceIsNeverAMiss) {
  Mission* m = flyHeldAt(Vec3(0, 60, -300));
  // A pad on the runway that takes the load and leaves it lying there.
  Node* pad = engine().createNode("Leave-it pad");
  // The box is 20 m high about this point, so it reaches from y = 12.1 to 32.1, and the crate
  // released at about 58.7 falls into it from above.
  pad->setPosition(Vec3(0, 22.1f, -300));
  auto* volume = pad->addComponent<BoxCollider>();
  // As a trigger it reports the crate without holding it up, so the load can come to rest on the
  // runway.
  volume->isTrigger = true;
  volume->size = Vec3(40, 20, 40);
  auto* once = pad->addComponent<CargoTriggerOnce>();
  int delivered = 0, misses = 0;
  once->CargoReceived.add([&](CargoTrigger*) { ++delivered; });
  missReceiver()->CargoReceived.add([&](CargoTrigger*) { ++misses; });
  ASSERT_TRUE(pressDrop());
  // Runs past the time at which a miss would be reported, so a report still pending after the
  // delivery would be counted.
  runUntilTime(now(), 12.0);
  EXPECT_EQ(delivered, 1);
  EXPECT_TRUE(cargo_->activeInHierarchy()) << "the load stays where it came down";
  EXPECT_FALSE(pad->activeInHierarchy());
  EXPECT_EQ(misses, 0);
  EXPECT_FALSE(m->Outcome());
}

TEST_F(CargoTest, TheAircraftInATargetIsIgnored) {
  Mission* m = flyHeldAt(Vec3(0, 20, 200));
  frames(10);
  EXPECT_EQ(condition(m, ConditionType::WIN)->_hits, 0);
  EXPECT_TRUE(part(m, "Target 1")->activeInHierarchy());
}

TEST_F(CargoTest, TheVKeyDropsTheLoadAsTheButtonDoes) {
  flyHeldAt(Vec3(0, 60, 200));
  // The key is down for one whole frame, so that the frame's input sees it, and is let go before
  // the check.
  engine().input().setKey("v", true);
  frames(1);
  engine().input().setKey("v", false);
  EXPECT_TRUE(cargo_->getComponent<Cargo>()->Dropping());
}

TEST_F(CargoTest, DropDisableTakesTheDropButtonAway) {
  flyHeldAt(Vec3(0, 60, 200));
  ASSERT_TRUE(engine().find("DropButton"));
  engine().createNode("No drop here")->addComponent<DropDisable>();
  frames(1);
  EXPECT_EQ(engine().find("DropButton"), nullptr);
  engine().input().setKey("v", true);
  frames(1);
  EXPECT_FALSE(cargo_->getComponent<Cargo>()->Dropping()) << "the key goes with the button";
}

TEST_F(CargoTest, WithoutAMissReceiverAMissIsReportedToNobody) {
  Mission* m = flyHeldAt(Vec3(0, 40, -100));
  // Made before the volume is destroyed, because missCounter looks it up.
  DropCargoCondition* lose = missCounter(1);
  Node::destroy(engine().find("Water crash volume"));
  frames(1);
  cargo_->getComponent<Cargo>()->Drop();
  runUntilTime(now(), 11.0);
  EXPECT_EQ(lose->_hits, 0);
  EXPECT_FALSE(m->Outcome());
}

TEST_F(CargoTest, NoAllocationPerFixedStepWithALoadHangingOrFalling) {
  // High enough for the crate to be still in the air after the 20 frames and 60 steps that follow
  // its release.
  flyHeldAt(Vec3(0, 300, -200));
  {
    // The block ends this count before the button press and the frames after it, which are not
    // part of the claim.
    testing::ScopedAllocationCounter counter;
    engine().stepFixed(60);
    EXPECT_EQ(counter.count(), 0u) << "hanging";
  }
  ASSERT_TRUE(pressDrop());
  // Lets the work of the release itself pass, so that only steady falling is counted.
  frames(20);
  testing::ScopedAllocationCounter counter;
  engine().stepFixed(60);
  EXPECT_EQ(counter.count(), 0u) << "falling";
}

}  // namespace
}  // namespace wh::test
