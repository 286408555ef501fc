// Water drops in the real Game world: a water gun under the held trainer, a
// fire (a CargoTrigger) on the runway below, and the fires-left counter.
#include "missions/mission_rig.h"

#include "common/AllocationCounter.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEmitter.h"
#include "missions/crash/CrashTrigger.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "missions/cargo/CargoTrigger.h"
#include "missions/cargo/DropCargoCondition.h"
#include "missions/fire/FireOut.h"
#include "missions/fire/Water.h"
#include "missions/fire/WaterUi.h"

#include <string>
#include <vector>

namespace wh::test {
namespace {

// Water is released from a gun under a trainer held still in the air, and frames run until it
// reaches a fire's trigger volume or misses. A hit switches the fire's node off, raises the hit
// count of the DropCargoCondition and lowers the figure on the fires-left label. FireTest builds
// its own fire, counter, drop and gun, so single parts can be altered or driven directly.
// FireMissionTest flies the fixture mission instead and checks the same chain through to the steam
// and the win.
class FireTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    GameManager::TutorialCompleted(true);
    fly(kRingCourse);
    // The gun hangs at 60.5 m and the fire's volume reaches up to 32.1 m, so a drop falls about 28
    // m, roughly 2.4 s, before it can hit.
    placeAt(Vec3(0, 62, 200));
    // A kinematic body is not pulled down by gravity, so the trainer stays above the fire while
    // the water falls.
    body()->isKinematic = true;
    // A fire on the runway 200 m north of its middle: a 30 m volume, 20 m tall.
    fire_ = engine().createNode("Fire");
    fire_->setPosition(Vec3(0, 22.1f, 200));
    auto* volume = fire_->addComponent<BoxCollider>();
    volume->isTrigger = true;
    // Around its centre at a height of 22.1 m the volume spans 12.1 to 32.1 m in height and 15 m
    // to each side.
    volume->size = Vec3(30, 20, 30);
    trigger_ = fire_->addComponent<CargoTrigger>();
    // What counts the fires, and the counter of those left.
    Node* mission = engine().createNode("Fire counter");
    // The node stays off while the fields are filled, so the components find their trigger, target
    // and label when it is switched on.
    mission->setActive(false);
    condition_ = mission->addComponent<DropCargoCondition>();
    condition_->_triggers = {trigger_};
    // Five are wanted although there is one trigger, so a single hit moves the label from 5/5 to
    // 4/5 without completing the condition.
    condition_->_targetAmount = 5;
    label_ = engine().createNode("Fires left")->addComponent<Text>();
    indicator_ = mission->addComponent<WaterIndicator>();
    indicator_->_label = label_;
    mission->setActive(true);
    // One drop: a 0.5 m ball of 20 kg, its collider off until it is clear.
    Node* drop = engine().createNode("Water drop");
    // This node is the gun's model for its drops. Left off, it neither falls nor turns up when the
    // tests search for Water.
    drop->setActive(false);
    drop->addComponent<Rigidbody>()->mass = 20;
    auto* ball = drop->addComponent<SphereCollider>();
    ball->radius = 0.5f;
    ball->setEnabled(false);
    drop->addComponent<Water>();
    Node* gunNode = player_->createChild("Water gun");
    gunNode->setLocalPosition(Vec3(0, -1.5f, 0));
    gun_ = gunNode->addComponent<WaterGun>();
    gun_->_water = drop;
    frames(2);
  }

  // These point to nodes and components living in the engine, and SetUp fills them anew for each
  // test.
  Node* fire_ = nullptr;
  CargoTrigger* trigger_ = nullptr;
  DropCargoCondition* condition_ = nullptr;
  Text* label_ = nullptr;
  WaterIndicator* indicator_ = nullptr;
  WaterGun* gun_ = nullptr;
};

TEST_F(FireTest, WaterDroppedOnAFirePutsItOutAndTheCounterShowsOneFewer) {
  EXPECT_EQ(label_->text, "5/5");
  gun_->DropWater();
  // The loop stops at the hit and gives up after 240 frames, 4 s, which leaves a margin over the
  // fall.
  for (int i = 0; i < 60 * 4 && fire_->activeSelf(); ++i) frames(1);
  EXPECT_FALSE(fire_->activeSelf()) << "the fire is out";
  EXPECT_EQ(condition_->_hits, 1);
  EXPECT_EQ(label_->text, "4/5");
}

TEST_F(FireTest, TheCounterGoesDownToZeroAndStopsThereAndTheGunThenDropsNothing) {
  // Six charges are spent on a count of five, so the repeated last entry checks that it stops at
  // zero.
  const std::vector<std::string> shown = {"4/5", "3/5", "2/5", "1/5", "0/5", "0/5"};
  for (const std::string& expected : shown) {
    indicator_->SpendCharge();
    EXPECT_EQ(label_->text, expected);
  }
  gun_->DropWater();
  frames(1);
  EXPECT_EQ(engine().findObjectOfType<Water>(), nullptr) << "no fire left: no drop";
}

TEST_F(FireTest, TheDropButtonCoolsDownForOneSecond) {
  Node* n = engine().createNode("Water drop button");
  auto* button = n->addComponent<Button>();
  auto* cool = n->addComponent<WaterDropButton>();
  cool->OnClick();
  EXPECT_FALSE(button->interactable);
  frames(50);
  EXPECT_FALSE(button->interactable) << "not yet after 0.83 s";
  // 50 + 12 = 62 frames, 1.03 s, which is just past the one-second cooldown.
  frames(12);
  EXPECT_TRUE(button->interactable);
}

TEST_F(FireTest, AMissedDropGoesBackToThePoolAndNoFixedStepAllocates) {
  // With the fire off nothing lies in the drop's way that could count as a hit.
  fire_->setActive(false);
  gun_->DropWater();
  // The drop is released and well on its way before counting starts, so what its release allocates
  // is left out.
  frames(70);
  {
    // The counter covers its own scope, which is why the fixed steps alone share the braces with
    // it.
    testing::ScopedAllocationCounter counter;
    engine().stepFixed(30);
    EXPECT_EQ(counter.count(), 0u) << "water falling";
  }
  frames(60 * 10);
  EXPECT_EQ(engine().findObjectOfType<Water>(), nullptr) << "back in the pool after 11 s";
  EXPECT_EQ(condition_->_hits, 0) << "a miss is not reported";
}

TEST_F(FireTest, ATankHoldsItsCapacityAndAFillGivesItBack) {
  gun_->_capacity = 2;
  // One load in a tank for two: a single drop empties it, and the later fill must bring it to 2,
  // not back to 1.
  gun_->_loaded = 1;
  fire_->setActive(false);
  gun_->DropWater();
  frames(1);
  EXPECT_EQ(gun_->_loaded, 0);
  EXPECT_TRUE(gun_->Empty());
  frames(60);
  gun_->DropWater();
  frames(1);
  std::vector<Water*> falling;
  engine().findObjectsOfType(falling);
  // The first drop is still falling a second after its release, so it is the one found; a second
  // release would make two.
  EXPECT_EQ(falling.size(), 1u) << "an empty tank drops nothing";
  gun_->Fill();
  EXPECT_EQ(gun_->_loaded, 2);
  EXPECT_FALSE(gun_->Empty());
}

TEST_F(FireTest, WaterComingDownInTheLakeLeavesTheWaterCrashVolumeOn) {
  CrashTrigger* crash = engine().findObjectOfType<CrashTrigger>();
  ASSERT_NE(crash, nullptr);
  placeAt(Vec3(-1650, 40, 900));
  body()->isKinematic = true;
  fire_->setActive(false);
  gun_->DropWater();
  // From 38.5 m the fall takes about 2.8 s, so after 4 s the drop is down but not yet back in the
  // pool, and the search below still finds it.
  frames(60 * 4);
  EXPECT_TRUE(crash->node()->activeInHierarchy()) << "a drop in the lake is no delivery to the miss receiver";
  const Water* drop = engine().findObjectOfType<Water>();
  ASSERT_NE(drop, nullptr);
  EXPECT_LT(drop->node()->position().y, 3.0f) << "the drop came down on the water";
}

/// Fixture mission 6: two fires north of runway 36, the water gun carried by the trainer.
class FireMissionTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    GameManager::TutorialCompleted(true);
    mission_ = fly(kFireFight);
    ASSERT_NE(mission_, nullptr);
    frames(2);
    // The gun belongs to the mission's content and is found here because the mission's setup has
    // moved it under the player. It is null if that did not happen, so the tests assert it before
    // dropping.
    gun_ = player_->getComponentInChildren<WaterGun>();
  }
  /// Holds the trainer 45 m over fire `name` and drops once.
  void dropOn(const char* name) {
    Node* fire = part(mission_, name);
    ASSERT_NE(fire, nullptr);
    placeAt(fire->position() + Vec3(0, 45, 0));
    body()->isKinematic = true;
    gun_->DropWater();
    // From 45 m the water needs about 3 s to fall to the fire's node, within the limit of 5 s.
    for (int i = 0; i < 60 * 5 && fire->activeSelf(); ++i) frames(1);
  }
  Mission* mission_ = nullptr;
  WaterGun* gun_ = nullptr;
};

TEST_F(FireMissionTest, TheGunRidesUnderTheAircraftAndTheFiresBurnUntilPutOut) {
  ASSERT_NE(gun_, nullptr) << "the setup carried the mission's gun to the aircraft";
  EXPECT_TRUE(gun_->node()->isChildOf(player_));
  // transformPoint turns the fallback offset, given in the aircraft's own space, into a world
  // position to compare with the gun's.
  EXPECT_NEAR(distance(gun_->node()->position(), player_->transformPoint(FirefightMissionSetup::kHatchFallback)), 0, 0.01)
      << "the trainer has no hatch: the gun hangs under its root";
  Node* fire = part(mission_, "Fire 1");
  ASSERT_NE(fire, nullptr);
  int burning = 0;
  // Each comparison adds 1 or 0, so this counts the emitters with live particles, not the
  // particles.
  for (const ParticleEmitter* flames : fire->getComponentsInChildren<ParticleEmitter>()) burning += flames->particleCount() > 0;
  EXPECT_GE(burning, 4) << "flames and smoke are rising";
  EXPECT_FALSE(part(mission_, "Fire 1 out")->child(0)->activeSelf()) << "nothing charred yet";
}

TEST_F(FireMissionTest, WaterOnEachFirePutsItOutVisiblyAndWinsTheMission) {
  ASSERT_NE(gun_, nullptr);
  dropOn("Fire 1");
  EXPECT_FALSE(part(mission_, "Fire 1")->activeSelf());
  EXPECT_FALSE(mission_->Outcome().has_value()) << "one fire still burns";
  Node* out = part(mission_, "Fire 1 out");
  const auto* left = out->getComponent<FireOut>();
  ASSERT_TRUE(left && left->Out());
  ParticleEmitter* steam = out->getComponentInChildren<ParticleEmitter>();
  ASSERT_NE(steam, nullptr);
  frames(30);
  EXPECT_TRUE(steam->emitting);
  EXPECT_GT(steam->particleCount(), 0) << "the fire goes out in a cloud of steam";
  // The steam time is turned into frames at 60 per second. The 30 frames already run put the check
  // half a second past the end, which also covers the fraction lost in the cast.
  frames(static_cast<int>(60 * left->_steamTime));
  EXPECT_FALSE(steam->emitting) << "the steam stops after its time";
  EXPECT_EQ(mission_->node()->getComponent<WaterIndicator>()->LabelText(), "1/2");
  frames(60);
  dropOn("Fire 2");
  // The loop in dropOn returns as soon as the fire is off, so two more frames let the condition's
  // result reach the mission.
  frames(2);
  EXPECT_EQ(mission_->Outcome(), std::optional<bool>(true)) << "every fire out wins";
}

}  // namespace
}  // namespace wh::test
