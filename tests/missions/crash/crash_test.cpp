// Crashes and landings of the real trainer in the Game world: a wing tip on
// the runway, the water, and the gear that keeps it on the ground.
#include "missions/mission_rig.h"

#include "engine/physics/Collider.h"
#include "missions/crash/ConditionCrash.h"

namespace wh::test {
namespace {

TEST_F(MissionTest, StandingOnItsWheelsTheTrainerIsOnTheGroundAndNotCrashed) {
  Mission* m = fly(kRingCourse);
  frames(180);
  EXPECT_TRUE(aircraft()->IsGrounded());
  EXPECT_FALSE(aircraft()->IsCrashed());
  EXPECT_FALSE(m->Outcome());
  // Lifted off the runway: no wheel touches.
  body()->isKinematic = true;
  model()->placeAt(player_->position() + Vec3(0, 30, 0), Vec3(0));
  frames(3);
  EXPECT_FALSE(aircraft()->IsGrounded());
}

TEST_F(MissionTest, TouchingDownOnTheWheelsIsALandingNotACrash) {
  Mission* m = fly(kRingCourse);
  frames(30);
  // Gliding at 26 m/s along the runway a metre above its rest height, wings level, nose a little up.
  model()->placeAt(player_->position() + Vec3(0, 1.0f, 100), Vec3(-4, 0, 0), true, 26.0f);
  model()->inputThrottle_output = 0;
  frames(3);
  auto speed = [&] { return magnitude(body()->velocity()); };
  EXPECT_GT(speed(), 20.0f);
  EXPECT_FALSE(aircraft()->IsGrounded()) << "released above the runway";
  for (int i = 0; i < 60 * 40 && speed() > 2.0f; ++i) {
    frames(1);
    if (aircraft()->IsGrounded()) aircraft()->setBrakes(1);
  }
  EXPECT_LT(speed(), 2.0f) << "touched down, braked and stopped";
  EXPECT_FALSE(aircraft()->IsCrashed());
  EXPECT_TRUE(aircraft()->IsGrounded());
  EXPECT_FALSE(m->Outcome());
}

TEST_F(MissionTest, AWingTipOnTheRunwayIsACrashThatLosesTheMission) {
  Mission* m = fly(kRingCourse);
  frames(60);
  ASSERT_FALSE(aircraft()->IsCrashed());
  // Rolled 35° on the runway, dropped from half a metre: the left wing tip touches first.
  const Vec3 standing = player_->position();
  model()->placeAt(standing + Vec3(0, 2.0f, 0), Vec3(0, 0, 35), true, 0.0f);
  for (int i = 0; i < 120 && !aircraft()->IsCrashed(); ++i) frames(1);
  EXPECT_TRUE(aircraft()->IsCrashed());
  frames(1);
  EXPECT_EQ(m->Outcome(), std::optional<bool>(false));
}

TEST_F(MissionTest, FlyingIntoTheWaterIsACrashThatLosesTheMission) {
  Mission* m = fly(kRingCourse);
  // Ditched in the sea south of the coast, the body at the surface.
  model()->placeAt(Vec3(0, 0.1f, -2600), Vec3(0), true, 0.0f);
  for (int i = 0; i < 240 && !aircraft()->IsCrashed(); ++i) frames(1);
  EXPECT_TRUE(aircraft()->IsCrashed());
  frames(1);
  EXPECT_EQ(m->Outcome(), std::optional<bool>(false));
}

TEST_F(MissionTest, ACrateFallingIntoTheWaterCrashesNothing) {
  Mission* m = fly(kRingCourse);
  Node* crate = engine().createNode("Crate");
  crate->setPosition(Vec3(0, 3, -2600));
  crate->addComponent<Rigidbody>()->mass = 50;
  crate->addComponent<BoxCollider>();
  frames(120);
  EXPECT_LT(crate->position().y, 0.5f) << "it reached the water";
  EXPECT_FALSE(aircraft()->IsCrashed());
  EXPECT_FALSE(m->Outcome());
}

TEST_F(MissionTest, ACrashConditionWithoutAnyAircraftSwitchesItselfOff) {
  Engine bare;
  Node* n = bare.createNode("Mission");
  auto* c = n->addComponent<ConditionCrash>();
  bare.frame(0.0f);
  EXPECT_FALSE(c->enabled());
}

TEST_F(MissionTest, AfterACrashInFreeFlightTheCrashScreenOffersRestartAndHangar) {
  fly(0);
  Node* screen = ui().find("Game UI/Mission screens/Crash screen");
  ASSERT_NE(screen, nullptr);
  frames(30);
  EXPECT_FALSE(screen->activeSelf());
  aircraft()->setIsCrashed(true);
  frames(60);
  EXPECT_FALSE(screen->activeSelf()) << "the crash is seen first";
  frames(60);
  ASSERT_TRUE(screen->activeSelf());
  EXPECT_EQ(engine().time().timeScale, 0.0f);
  ASSERT_TRUE(ui().click("Game UI/Mission screens/Crash screen/Hangar"));
  EXPECT_TRUE(runUntilScene("Menu"));
}

TEST_F(MissionTest, TheResultScreensRestartButtonFliesTheMissionAgainAsARestart) {
  Mission* m = fly(kRingCourse);
  m->EndMission(false);
  ASSERT_TRUE(ui().click("Game UI/Mission screens/Mission lost/Restart"));
  EXPECT_TRUE(GameManager::DidRestart());
  EXPECT_TRUE(runUntil([&] { return scene() == "Game" && engine().time().timeScale == 1.0f; }));
}

}  // namespace
}  // namespace wh::test
