// The player's shadow against a real physics world.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "flight/aircraft/WorldLayers.h"
#include "game/effects/ShadowCaster.h"
#include "game/flow/GameManager.h"

#include <gtest/gtest.h>

namespace wh {
namespace {

/// A 200 m square of runway (top at y = 0) and a 200 m square of water east of it
/// (top at y = −1), a sun straight above, and an aircraft with two shadow shapes.
struct ShadowWorld {
  explicit ShadowWorld(int plane) {
    GameManager::CurrentPlane(plane);
    engine.system<PhysicsWorld>();
    Node* runway = engine.createNode("Runway");
    runway->setLayer(kGroundLayer);
    runway->setPosition(Vec3(0, -1, 0));
    runway->addComponent<BoxCollider>()->size = Vec3(200, 2, 200);
    Node* water = engine.createNode("Water");
    water->setLayer(kWaterLayer);
    water->setPosition(Vec3(200, -2, 0));
    water->addComponent<BoxCollider>()->size = Vec3(200, 2, 200);
    airplane = engine.createNode("Airplane");
    airplane->addComponent<BoxCollider>()->size = Vec3(10, 2, 8);  // must not catch its own shadow
    engine.createNode("LightDirection")->setPosition(Vec3(0, -1, 0));
    Node* casterNode = engine.createNode("Shadow caster");
    shadow = engine.createNode("Shadow");
    shapes = {shadow->createChild("Trainer shadow"), shadow->createChild("Aerobatic shadow")};
    caster = casterNode->addComponent<ShadowCaster>();
    caster->shadowCasterLoc = airplane;
    caster->shadow = shadow;
    caster->shadows = shapes;
    engine.stepFixed();  // the colliders take their places in the physics world
  }
  ~ShadowWorld() { GameManager::CurrentPlane(0); }
  void fly(const Vec3& at, float yaw) {
    airplane->setPosition(at);
    airplane->setEulerAngles(Vec3(5, yaw, 10));
    engine.frame(1.0f / 60.0f);
  }
  Engine engine;
  Node* airplane = nullptr;
  Node* shadow = nullptr;
  std::vector<Node*> shapes;
  ShadowCaster* caster = nullptr;
};

TEST(ShadowCaster, LiesOnTheRunwayAndTheWaterTurnedWithTheAircraftAndHidesWhenTheRayMissesOrFlyingHigh) {
  ShadowWorld w(1);
  w.engine.frame(0.0f);
  EXPECT_FALSE(w.shapes[0]->activeSelf());
  EXPECT_TRUE(w.shapes[1]->activeSelf());

  w.fly(Vec3(10, 30, 20), 90);
  ASSERT_TRUE(w.shadow->activeSelf());
  EXPECT_NEAR(w.shadow->position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(w.shadow->position().y, ShadowCaster::kLift, 1e-3f);
  EXPECT_NEAR(w.shadow->position().z, 20.0f, 1e-3f);
  EXPECT_NEAR(w.shapes[1]->localEulerAngles().y, 90.0f, 0.01f);
  EXPECT_NEAR(w.shapes[1]->localEulerAngles().x, 0.0f, 0.01f);

  w.fly(Vec3(200, 60, 0), 0);  // over the water
  ASSERT_TRUE(w.shadow->activeSelf());
  EXPECT_NEAR(w.shadow->position().y, -1.0f + ShadowCaster::kLift, 1e-3f);

  const Vec3 before = w.shadow->position();
  w.fly(Vec3(900, 60, 0), 0);  // past the edge of the world: nothing below
  EXPECT_FALSE(w.shadow->activeSelf());
  EXPECT_EQ(w.shadow->position(), before) << "not moved to the world origin";

  w.fly(Vec3(0, ShadowCaster::kShowRange + 5, 0), 0);  // too high for a blob to be seen
  EXPECT_FALSE(w.shadow->activeSelf());

  w.fly(Vec3(-50, 20, -50), 180);  // back over the runway, low
  ASSERT_TRUE(w.shadow->activeSelf());
  EXPECT_NEAR(w.shadow->position().x, -50.0f, 1e-3f);
}

TEST(ShadowCaster, AnAircraftNumberWithoutAShapeIsReportedAndShowsNoShadow) {
  Log::setEchoToStderr(false);
  for (const int plane : {2, -1}) {
    SCOPED_TRACE(plane);
    LogCapture log;
    ShadowWorld w(plane);
    w.engine.frame(0.0f);
    w.fly(Vec3(0, 30, 0), 0);
    EXPECT_FALSE(w.shadow->activeSelf());
    EXPECT_FALSE(w.shapes[0]->activeSelf());
    EXPECT_FALSE(w.shapes[1]->activeSelf());
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.contains("no shadow shape for aircraft " + std::to_string(plane) + " (2 shapes)"));
  }
  Log::setEchoToStderr(true);
}

}  // namespace
}  // namespace wh
