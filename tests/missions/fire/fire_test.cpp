// Water drops in the real Game world: a water gun under the held trainer, a
// fire (a CargoTrigger) on the runway below, and the fires-left counter.
#include "missions/mission_rig.h"

#include "common/AllocationCounter.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "missions/cargo/CargoTrigger.h"
#include "missions/cargo/DropCargoCondition.h"
#include "missions/fire/Water.h"
#include "missions/fire/WaterUi.h"

#include <string>
#include <vector>

namespace wh::test {
namespace {

class FireTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    GameManager::TutorialCompleted(true);
    fly(kRingCourse);
    placeAt(Vec3(0, 62, 200));
    body()->isKinematic = true;
    // A fire on the runway 200 m north of its middle: a 30 m volume, 20 m tall.
    fire_ = engine().createNode("Fire");
    fire_->setPosition(Vec3(0, 22.1f, 200));
    auto* volume = fire_->addComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = Vec3(30, 20, 30);
    trigger_ = fire_->addComponent<CargoTrigger>();
    // What counts the fires, and the counter of those left.
    Node* mission = engine().createNode("Fire counter");
    mission->setActive(false);
    condition_ = mission->addComponent<DropCargoCondition>();
    condition_->_triggers = {trigger_};
    condition_->_targetAmount = 5;
    label_ = engine().createNode("Fires left")->addComponent<Text>();
    indicator_ = mission->addComponent<WaterIndicator>();
    indicator_->_label = label_;
    mission->setActive(true);
    // One drop: a 0.5 m ball of 20 kg, its collider off until it is clear.
    Node* drop = engine().createNode("Water drop");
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
  for (int i = 0; i < 60 * 4 && fire_->activeSelf(); ++i) frames(1);
  EXPECT_FALSE(fire_->activeSelf()) << "the fire is out";
  EXPECT_EQ(condition_->_hits, 1);
  EXPECT_EQ(label_->text, "4/5");
}

TEST_F(FireTest, TheCounterGoesDownToZeroAndStopsThereAndTheGunThenDropsNothing) {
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
  frames(12);
  EXPECT_TRUE(button->interactable);
}

TEST_F(FireTest, AMissedDropGoesBackToThePoolAndNoFixedStepAllocates) {
  fire_->setActive(false);
  gun_->DropWater();
  frames(70);
  {
    testing::ScopedAllocationCounter counter;
    engine().stepFixed(30);
    EXPECT_EQ(counter.count(), 0u) << "water falling";
  }
  frames(60 * 10);
  EXPECT_EQ(engine().findObjectOfType<Water>(), nullptr) << "back in the pool after 11 s";
  EXPECT_EQ(condition_->_hits, 0) << "a miss is not reported";
}

}  // namespace
}  // namespace wh::test
