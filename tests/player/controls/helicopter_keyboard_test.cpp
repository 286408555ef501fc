// The hangar's helicopter in the "Game" world, flown with only the keys a
// player at the desk has and the auto-level law the game switches on: lift-off
// from the apron with the throttle keys on the collective, a hover of 20 s
// near 10 m with the arrows on the cyclic and Q / E on the tail, and a landing
// back on the skids.
// WINDHOP_FLIGHT_TRACE=1 prints the flight once a second.
#include "player/player_rig.h"

#include "flight/controller/GAircraftController.h"
#include "player/aircraft/HelicopterAssist.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace wh {
namespace {

constexpr int kHelicopter = 4;  // hangar index

struct HelicopterPilot {
  Engine& engine;
  Node* heli;
  GAircraft* model;
  Rigidbody* body;
  float groundY = 0;  ///< the root's height at rest, m

  float height() const { return heli->position().y - groundY; }
  float pitch() const { return testing_player::pitchOf(*heli); }
  float roll() const { return testing_player::rollOf(*heli); }
  /// The throttle key nearest to `fraction` (0..1): "delete" is 0 %, "1".."9" 10..90 %, "0" 100 %.
  void throttle(float fraction) {
    static const char* const keys[] = {"delete", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    const int wanted = static_cast<int>(std::lround(clamp(fraction, 0.0f, 1.0f) * 10));
    for (int i = 0; i <= 10; ++i) engine.input().setKey(keys[i], i == wanted);
  }
  /// One frame aiming for a climb rate (m/s): the collective on its miss, the
  /// cyclic against drift over the ground, the tail keys against the turn.
  void fly(float climb) {
    const Vec3 v = body->velocity();
    throttle(0.82f + (climb - v.y) * 0.15f);
    const float along = dot(v, heli->forward()), side = dot(v, heli->right());
    engine.input().setAxis("Vertical", clamp((pitch() - along * 2.0f) * 0.05f, -1, 1));
    engine.input().setAxis("Horizontal", clamp((roll() - side * 2.0f) * 0.05f, -1, 1));
    const float yawRate = body->angularVelocity().y * kRad2Deg;
    engine.input().setKey("e", yawRate < -3);
    engine.input().setKey("q", yawRate > 3);
    engine.frame(1.0f / 60.0f);
    if (std::getenv("WINDHOP_FLIGHT_TRACE") && engine.time().frameCount % 60 == 0)
      std::fprintf(stderr, "t=%5.1f h=%5.2f vy=%5.2f pitch=%5.1f roll=%5.1f yaw=%5.1f thr=%.2f crashed=%d\n", engine.time().time,
                   height(), v.y, pitch(), roll(), heli->eulerAngles().y, model->inputThrottle_output, model->isCrashed);
  }
};

TEST(HelicopterKeyboard, LiftsOffHoversTwentySecondsAndLandsOnItsSkids) {
  Engine engine;
  Node* heli = testing_player::openGameScene(engine, kHelicopter);
  ASSERT_NE(heli, nullptr);
  ASSERT_EQ(heli->name(), "Helicopter");
  auto* model = heli->getComponent<GAircraft>();
  auto* body = heli->getComponent<Rigidbody>();
  ASSERT_NE(model, nullptr);
  ASSERT_NE(body, nullptr);
  engine.runFor(2.0);
  const auto* law = heli->getComponent<GAircraftController>();
  ASSERT_NE(law, nullptr) << "the game did not give the helicopter its assisted controller";
  EXPECT_EQ(law->type, GAircraftController::TAircraftControllerType::helicopter_autolevel);
  HelicopterPilot pilot{engine, heli, model, body, heli->position().y};
  ASSERT_FALSE(model->isCrashed) << "crashed standing on the apron";

  // Lift-off and the climb to 10 m.
  const double t0 = engine.time().time;
  while (pilot.height() < 9.5f && engine.time().time < t0 + 30 && !model->isCrashed) pilot.fly(1.5f);
  ASSERT_GE(pilot.height(), 9.5f) << "did not climb to 10 m in 30 s";

  // Hover: 20 s within a few metres of 10 m, upright.
  float lowest = 1e9f, highest = -1e9f, steepest = 0;
  const double t1 = engine.time().time;
  while (engine.time().time < t1 + 20 && !model->isCrashed) {
    pilot.fly(clamp((10.0f - pilot.height()) * 0.5f, -1.5f, 1.5f));
    lowest = std::min(lowest, pilot.height());
    highest = std::max(highest, pilot.height());
    steepest = std::max({steepest, std::fabs(pilot.pitch()), std::fabs(pilot.roll())});
  }
  EXPECT_GT(lowest, 7.0f);
  EXPECT_LT(highest, 13.0f);
  EXPECT_LT(steepest, 15.0f) << "deg of pitch or bank in the hover";

  // Landing: a slow descent until the skids have stood for 3 s, collective down.
  const double t2 = engine.time().time;
  while (pilot.height() > 0.3f && engine.time().time < t2 + 40 && !model->isCrashed) pilot.fly(-std::clamp(pilot.height() * 0.3f, 0.4f, 1.5f));
  const double t3 = engine.time().time;
  while (engine.time().time < t3 + 3 && !model->isCrashed) {
    pilot.throttle(0);
    pilot.fly(-1);
  }
  EXPECT_FALSE(model->isCrashed);
  EXPECT_LT(pilot.height(), 0.3f) << "not back on the ground";
  EXPECT_LT(length(body->velocity()), 0.5f);
  EXPECT_LT(std::max(std::fabs(pilot.pitch()), std::fabs(pilot.roll())), 5.0f) << "not level on its skids";
}

// Switched off, the law flies as bypass; the game's choice is only a default.
TEST(HelicopterKeyboard, TheAutoLevelLawCanBeSwitchedOff) {
  Engine engine;
  Node* heli = testing_player::openGameScene(engine, kHelicopter);
  ASSERT_NE(heli, nullptr);
  engine.runFor(0.5);
  auto* assist = heli->getComponent<HelicopterAssist>();
  ASSERT_NE(assist, nullptr);
  assist->SetAutoLevel(false);
  EXPECT_EQ(heli->getComponent<GAircraftController>()->type, GAircraftController::TAircraftControllerType::bypass);
}

}  // namespace
}  // namespace wh
