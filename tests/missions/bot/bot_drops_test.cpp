// Where the bot expects a released load to come down, against the closed
// form of a fall without drag and against a real body falling in a physics
// world: the release point of a drop rests on it.
#include "missions/bot/BotDrops.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

constexpr float kStep = 0.02f;  // s, the game's fixed step

TEST(BotDrops, AFallWithoutDragMeetsTheClosedForm) {
  struct Case {
    float height, forward, down;  // m; m/s along x; m/s down at release
  };
  for (const Case c : {Case{40, 40, 1}, Case{80, 30, 0}, Case{15, 35, 1}}) {
    SCOPED_TRACE(c.height);
    const LoadFall fall = predictFall(Vec3(5, 100 + c.height, -3), Vec3(c.forward, -c.down, 0), 100, 0, kStep);
    // h = d t + g t² / 2: the step's sum lags the integral by about half a step's speed change.
    const float t = (-c.down + std::sqrt(c.down * c.down + 2 * 9.81f * c.height)) / 9.81f;
    EXPECT_NEAR(fall.seconds, t, 2 * kStep);
    EXPECT_NEAR(fall.impact.x, 5 + c.forward * t, c.forward * 2 * kStep);
    EXPECT_FLOAT_EQ(fall.impact.y, 100);
    EXPECT_FLOAT_EQ(fall.impact.z, -3);
  }
}

TEST(BotDrops, DragShortensTheThrowAndALoadOnTheGroundFallsNowhere) {
  const LoadFall free = predictFall(Vec3(0, 50, 0), Vec3(40, 0, 0), 0, 0, kStep);
  const LoadFall dragged = predictFall(Vec3(0, 50, 0), Vec3(40, 0, 0), 0, 0.5f, kStep);
  EXPECT_LT(dragged.impact.x, free.impact.x - 10);
  EXPECT_GT(dragged.seconds, free.seconds);
  const LoadFall none = predictFall(Vec3(1, 2, 3), Vec3(40, 0, 0), 5, 0, kStep);
  EXPECT_EQ(none.seconds, 0);
  EXPECT_EQ(none.impact, Vec3(1, 2, 3));
}

TEST(BotDrops, ARealBodyComesDownWhereThePredictionSays) {
  Engine engine;
  engine.time().fixedDeltaTime = kStep;
  engine.system<PhysicsWorld>();
  Node* load = engine.activeScene().createRoot("Load");
  load->setPosition(Vec3(0, 60, 0));
  load->addComponent<BoxCollider>();
  auto* body = load->addComponent<Rigidbody>();
  body->mass = 1000;
  body->drag = 0.1f;
  const Vec3 v(35, -1, 10);
  engine.stepFixed(1);
  body->setVelocity(v);
  const Vec3 from = load->position();
  const LoadFall fall = predictFall(from, v, 20, body->drag, kStep);
  while (load->position().y > 20 && engine.time().time < 10) engine.stepFixed(1);
  const Vec3 at = load->position();
  EXPECT_LT(std::hypot(at.x - fall.impact.x, at.z - fall.impact.z), 1.5f);
}

TEST(BotDrops, AwayFromTheTargetIsWellWideOfItAcrossItsLine) {
  BotTarget t;
  t.kind = BotTarget::Kind::Drop;
  t.position = Vec3(100, 20, 200);
  t.forward = Vec3(0, 0, 1);
  t.radius = 20;
  const BotTarget away = awayFromTarget(t);
  EXPECT_EQ(away.kind, BotTarget::Kind::Drop);
  EXPECT_EQ(away.forward, t.forward);
  EXPECT_FLOAT_EQ(away.position.z, 200);
  EXPECT_FLOAT_EQ(std::fabs(away.position.x - 100), 120);
}

}  // namespace
}  // namespace wh
