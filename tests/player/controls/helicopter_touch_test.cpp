// The hangar's helicopter in the "Game" world flown with only the on-screen
// controls a phone player has (the overlay's throttle slider on the
// collective, the drag pad on the tail rotor and the fore-and-aft cyclic) and
// the auto-level law the game switches on, which levels the cyclic: lift-off
// from the apron, a hover of 20 s near 10 m and a turn with the pad. The law
// mixes its height hold into the throttle channel each step; the slider's
// value must survive that mix.
// WINDHOP_FLIGHT_TRACE=1 prints the flight once a second.
#include "player/player_rig.h"

#include "engine/ui/UiTestDriver.h"
#include "flight/controller/GAircraftController.h"
#include "player/aircraft/Aircraft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace wh {
namespace {

constexpr int kHelicopter = 4;  // hangar index

struct TouchPilot {
  Engine& engine;
  UiTestDriver& ui;
  Node* heli;
  Rigidbody* body;
  float groundY = 0;  ///< the root's height at rest, m
  float slider = 0;   ///< where the throttle slider's handle was left, 0..1

  float height() const { return heli->position().y - groundY; }
  float heading() const { return GAircraftController::attitude(*heli).y; }
  /// Drags the slider from where it was left to `value` (0 at the bottom, 1 at the top).
  void collective(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    ASSERT_TRUE(ui.drag("Flight Controls/Throttle", {0.5f, slider}, {0.5f, value}, 2));
    slider = value;
  }
  /// A quarter of a second aiming for a climb rate (m/s), the collective set once on its miss.
  void fly(float climb) {
    collective(0.82f + (climb - body->velocity().y) * 0.15f);
    for (int i = 0; i < 13; ++i) ui.frame();
    if (std::getenv("WINDHOP_FLIGHT_TRACE") && engine.time().frameCount % 60 < 15)
      std::fprintf(stderr, "t=%5.1f h=%5.2f vy=%5.2f hdg=%6.1f slider=%.2f thr=%.2f\n", engine.time().time, height(),
                   body->velocity().y, heading(), slider, heli->getComponent<GAircraft>()->inputThrottle_output);
  }
};

TEST(HelicopterTouch, LiftsOffHoversAndTurnsWithTheSliderAndThePadOnly) {
  Engine engine;
  Node* heli = testing_player::openGameScene(engine, kHelicopter);
  ASSERT_NE(heli, nullptr);
  ASSERT_EQ(heli->name(), "Helicopter");
  UiTestDriver ui(engine);
  for (int i = 0; i < 120; ++i) ui.frame();
  auto* model = heli->getComponent<GAircraft>();
  auto* aircraft = heli->getComponent<Aircraft>();
  TouchPilot pilot{engine, ui, heli, heli->getComponent<Rigidbody>(), heli->position().y};
  ASSERT_TRUE(ui.reachable("Flight Controls/Joystick pad")) << "the desktop steers with the pad";
  ASSERT_FALSE(aircraft->IsCrashed()) << "crashed standing on the apron";

  // Lift-off and the climb to 10 m.
  const double t0 = engine.time().time;
  while (pilot.height() < 9.5f && engine.time().time < t0 + 30 && !aircraft->IsCrashed()) pilot.fly(1.5f);
  ASSERT_GE(pilot.height(), 9.5f) << "did not climb to 10 m in 30 s";

  // Hover: 20 s near 10 m.
  float lowest = 1e9f, highest = -1e9f;
  const double t1 = engine.time().time;
  while (engine.time().time < t1 + 20 && !aircraft->IsCrashed()) {
    pilot.fly(std::clamp((10.0f - pilot.height()) * 0.5f, -1.5f, 1.5f));
    lowest = std::min(lowest, pilot.height());
    highest = std::max(highest, pilot.height());
  }
  EXPECT_GT(lowest, 7.0f);
  EXPECT_LT(highest, 13.0f);

  // A turn to the right: the pad held half right for 1.5 s (full pedal yaws it at about 1 rad/s).
  const float before = pilot.heading();
  Vec2 centre;
  ASSERT_TRUE(ui.pointOf("Flight Controls/Joystick pad", {0.5f, 0.5f}, centre));
  ui.moveTo(centre);
  ui.press(centre);
  ui.moveTo(centre + Vec2(0, 12));  // past the drag threshold
  ui.moveTo(centre + Vec2(80, 12));
  EXPECT_GT(model->inputRudder_output, 0.7f) << "the pad is on the tail rotor";
  // One pointer: the slider stays where it was left while the pad is held.
  for (int i = 0; i < 90 && !aircraft->IsCrashed(); ++i) ui.frame();
  ui.release(centre + Vec2(80, 12));
  const double t3 = engine.time().time;
  while (engine.time().time < t3 + 3 && !aircraft->IsCrashed())
    pilot.fly(std::clamp((10.0f - pilot.height()) * 0.5f, -1.5f, 1.5f));
  const float turned = deltaAngle(before, pilot.heading());
  EXPECT_GT(turned, 20.0f) << "deg turned to the right";
  EXPECT_LT(turned, 150.0f);
  EXPECT_GT(pilot.height(), 6.0f) << "the hover kept through the turn";

  EXPECT_FALSE(aircraft->IsCrashed());
}

}  // namespace
}  // namespace wh
