// Free flight in the game world with only the keyboard, as a player at the
// desk would fly it: the trainer takes off from runway 36, climbs and turns,
// and flies a whole left-hand circuit back to a landing on the runway.
// WINDHOP_FLIGHT_TRACE=1 prints the flight once a second.
#include "player/player_rig.h"


#include <cstdio>
#include <cstdlib>

namespace wh {
namespace {

struct KeyboardPilot {
  Engine& engine;
  Node* plane;
  float pitch() const { return testing_player::pitchOf(*plane); }
  float roll() const { return testing_player::rollOf(*plane); }
  /// Holds a pitch attitude with the arrow-key axis "Vertical" (down arrow = nose up)
  /// and the wings at `bank` degrees with "Horizontal", one frame.
  void fly(float wantedPitch, float bank = 0) {
    engine.input().setAxis("Vertical", clamp((pitch() - wantedPitch) * 0.15f, -1, 1));
    engine.input().setAxis("Horizontal", clamp((bank - roll()) * -0.05f, -1, 1));
    engine.frame(1.0f / 60.0f);
    trace();
  }
  /// Rudder keys towards `heading` (Q left, E right), as on the ground roll.
  void rudderTo(float heading) {
    const float error = deltaAngle(plane->eulerAngles().y, heading);
    engine.input().setKey("e", error > 1);
    engine.input().setKey("q", error < -1);
  }
  void trace() const {
    if (std::getenv("WINDHOP_FLIGHT_TRACE") && engine.time().frameCount % 60 == 0) {
      auto* m = plane->getComponent<GAircraft>();
      std::fprintf(stderr, "yaw=%5.1f t=%5.1f pos=(%7.1f %6.1f %7.1f) pitch=%5.1f roll=%5.1f speed=%5.1f thr=%.2f elev=%.2f crashed=%d\n",
                   plane->eulerAngles().y, engine.time().time, plane->position().x, plane->position().y, plane->position().z, pitch(), roll(),
                   m->speed, m->inputThrottle_output, m->inputElevator_output, m->isCrashed);
    }
  }
};

TEST(FreeFlight, TrainerTakesOffClimbsAndTurnsWithTheKeyboard) {
  Engine engine;
  Node* plane = testing_player::openGameScene(engine);
  ASSERT_NE(plane, nullptr);
  ASSERT_EQ(plane->name(), "Trainer");
  auto* model = plane->getComponent<GAircraft>();
  ASSERT_NE(model, nullptr);
  const Vec3 start = plane->position();

  KeyboardPilot pilot{engine, plane};
  engine.runFor(1.0);
  engine.input().setKey("0", true);  // 100 % throttle
  float rotateAt = 0;
  for (int i = 0; i < 60 * 40 && rotateAt == 0; ++i) {
    pilot.fly(0);
    if (model->speed > 30) rotateAt = distance(plane->position(), start);
  }
  ASSERT_GT(rotateAt, 0) << "never reached rotation speed";
  EXPECT_LT(rotateAt, 900) << "the runway is 1000 m long";
  for (int i = 0; i < 60 * 15; ++i) pilot.fly(8);
  const float climbed = plane->position().y - start.y;
  EXPECT_GT(climbed, 10) << "no climb after lift-off";
  EXPECT_FALSE(model->isCrashed);
  // A right turn at 20° of bank with the arrow keys (full deflection to roll
  // in): the heading moves and the aircraft keeps flying.
  float heading = plane->eulerAngles().y;
  for (int i = 0; i < 60 * 20; ++i) pilot.fly(6, -20);
  EXPECT_GT(std::fabs(deltaAngle(heading, plane->eulerAngles().y)), 20);
  EXPECT_FALSE(model->isCrashed);
  EXPECT_TRUE(isFinite(plane->position()));
  EXPECT_LT(magnitude(plane->getComponent<Rigidbody>()->angularVelocity()), 3.0f);
}

float yaw(const Node* n) { return n->eulerAngles().y; }

// Take-off, a left-hand circuit and a landing back on runway 36, with only
// the keys and arrow axes a player at the desk has.
TEST(FreeFlight, TrainerFliesACircuitAndLandsWithTheKeyboard) {
  Engine engine;
  Node* plane = testing_player::openGameScene(engine);
  ASSERT_NE(plane, nullptr);
  ASSERT_EQ(plane->name(), "Trainer");
  auto* model = plane->getComponent<GAircraft>();
  const Vec3 start = plane->position();
  const float runwayHeading = yaw(plane);
  KeyboardPilot pilot{engine, plane};
  Input& in = engine.input();
  auto setThrottleKey = [&](const char* key) {
    for (const char* k : {"delete", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}) in.setKey(k, false);
    if (key) in.setKey(key, true);
  };
  auto height = [&] { return plane->position().y - start.y; };
  // Bank (in roll()'s sign) that turns towards `heading`, at most `maxBank`.
  auto bankFor = [&](float heading, float maxBank) {
    return clamp(-deltaAngle(yaw(plane), heading), -maxBank, maxBank);
  };
  // Pitch that holds a speed (m/s): nose down when fast, never below 4° near the ground.
  auto pitchFor = [&](float speed) {
    return clamp(8.0f + (model->speed - speed) * 1.5f, height() < 15 ? 4.0f : -4.0f, 14.0f);
  };
  auto turnTo = [&](float heading) {
    for (int i = 0; i < 60 * 60 && std::fabs(deltaAngle(yaw(plane), heading)) > 3; ++i)
      pilot.fly(pitchFor(36), bankFor(heading, 20));
  };

  engine.runFor(1.0);
  setThrottleKey("0");
  while (model->speed < 30 && engine.time().time < 60) pilot.fly(0, bankFor(runwayHeading, 5));
  while (height() < 80 && engine.time().time < 150) pilot.fly(pitchFor(36), bankFor(runwayHeading, 10));
  ASSERT_GE(height(), 80) << "no climb to circuit height";
  const float downwind = runwayHeading + 180;
  turnTo(runwayHeading - 90);
  turnTo(downwind);
  setThrottleKey("7");
  while (plane->position().z > start.z - 900 && engine.time().time < 500) pilot.fly(pitchFor(36), bankFor(downwind, 10));
  turnTo(downwind - 90);  // base, turning left again
  while (plane->position().x < start.x - 300 && engine.time().time < 600) pilot.fly(pitchFor(36), bankFor(downwind - 90, 10));
  turnTo(runwayHeading);
  EXPECT_FALSE(model->isCrashed);
  if (std::getenv("WINDHOP_FLIGHT_TRACE"))
    std::fprintf(stderr, "final from (%.0f %.0f %.0f)\n", plane->position().x, plane->position().y, plane->position().z);
  // Final: steer onto the centre line, follow a 4° path to a point 200 m into
  // the runway with the throttle, hold 34 m/s with the elevator, flare, brake.
  const float touchdownZ = start.z + 200;
  while (height() > 3 && engine.time().time < 800) {
    const float onPath = (touchdownZ - plane->position().z) * 0.07f;
    setThrottleKey(height() > onPath + 5 ? "1" : height() < onPath - 5 ? "8" : "4");
    float lineUp = runwayHeading + clamp((start.x - plane->position().x) * 0.5f, -25, 25);
    pilot.fly(height() > 12 ? clamp((model->speed - 34) * 1.5f, -6.0f, 2.0f) : 2.0f, bankFor(lineUp, 10));
  }
  setThrottleKey("delete");
  for (int i = 0; i < 60 * 40 && model->speed > 1; ++i) {
    if (height() < 1.5f) in.setKey("b", true);
    // On the wheels the rudder keys hold the centre line.
    const float centreLine = runwayHeading + clamp((start.x - plane->position().x) * 2.0f, -10, 10);
    pilot.rudderTo(centreLine);
    pilot.fly(3, bankFor(centreLine, 3));
  }
  testing_player::expectStoppedOnTheRunway(*plane, start);
}

}  // namespace
}  // namespace wh
