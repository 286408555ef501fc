// The "Game" scene's world (content/scenes/Game.json with content/world/ from
// scripts/make-world.py) loaded into a real physics world: the surfaces the
// aircraft use are where the scene says, on the layers their rays look at.
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/aircraft/WorldLayers.h"
#include "flight/gear/GSLandingGearAux.h"
#include "flight/wind/GWindBasic.h"
#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/menus/PlaneSelector.h"
#include "player/aircraft/Aircraft.h"
#include "player/cameras/CameraFollow.h"
#include "player/controls/FlightControls.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

const std::string kGame = std::string(WINDHOP_TEST_DATA_DIR) + "/../../../content/scenes/Game.json";

struct GameWorld {
  explicit GameWorld(int plane = 0) {
    GameManager::CurrentPlane(plane);
    engine.system<PhysicsWorld>();
    SceneFileResult r = SceneFile::load(kGame, &engine);
    EXPECT_TRUE(r.ok()) << r.error;
    for (auto& root : r.roots) engine.activeScene().adopt(std::move(root));
    engine.frame(0.0f);
    engine.stepFixed(1);
    world = engine.findSystem<PhysicsWorld>();
  }
  ~GameWorld() {
    GameManager::CurrentPlane(0);
  }
  /// The first hit straight down from 500 m at (x, z) on the given layers.
  std::optional<RaycastHit> down(float x, float z, std::uint32_t mask) const {
    return world->raycast(Vec3(x, 500, z), Vec3(0, -1, 0), 1000, mask);
  }
  Engine engine;
  PhysicsWorld* world = nullptr;
};

TEST(GameWorld, SurfacesLieWhereTheAircraftExpectThem) {
  GameWorld g;
  ASSERT_NE(g.world, nullptr);
  const auto* terrain = g.engine.find("World/Terrain") ? g.engine.find("World/Terrain")->getComponent<TerrainCollider>()
                                                       : nullptr;
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->countX, 201);
  EXPECT_EQ(terrain->countZ, 201);

  const struct {
    const char* what;
    float x, z;
    std::uint32_t mask;
    int layer;
    float height, within;
  } cases[] = {
      // The paved runway (its own collider, 10 cm above the flattened field) for the wheels and the ground probe.
      {"runway", 0, -470, layerBit(kGroundLayer), kGroundLayer, 12.1f, 0.02f},
      {"runway far end", 0, 450, layerBit(kGroundLayer), kGroundLayer, 12.1f, 0.02f},
      {"grass strip", 1500, 900, layerBit(kGroundLayer), kGroundLayer, 28.0f, 0.3f},
      {"town square", 950, -950, layerBit(kGroundLayer), kGroundLayer, 9.0f, 0.3f},
      // The lake and the sea: the water body the floats' rays (every layer but 2) rest on, at y = 0.
      {"lake", -1650, 900, kDefaultRaycastLayers, kWaterLayer, 0.0f, 0.01f},
      {"sea", 0, -2600, kDefaultRaycastLayers, kWaterLayer, 0.0f, 0.01f},
      // The eastern valley's floor, south of its bridge; the landmarks stand on layer 0 with their colliders:
      // the bridge deck 95 m over the floor, the lighthouse's 24 m tower, the 60 m radio mast on its summit.
      {"valley floor", 2548, 600, layerBit(kGroundLayer), kGroundLayer, 45.0f, 0.3f},
      {"bridge deck", 2568.5f, 900, kDefaultRaycastLayers, 0, 141.5f, 0.05f},
      {"lighthouse", -740, -1844.5f, kDefaultRaycastLayers, 0, 33.2f, 0.1f},
      {"radio mast", 810, 2390, kDefaultRaycastLayers, 0, 307.9f, 0.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = g.down(c.x, c.z, c.mask);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->node()->layer(), c.layer) << hit->node()->name();
    EXPECT_NEAR(hit->point.y, c.height, c.within);
  }
  // Below the lake and the sea there is ground for the ground probe (which skips the water layer).
  auto floor = g.down(-1650, 900, layerBit(kGroundLayer));
  ASSERT_TRUE(floor.has_value());
  EXPECT_LT(floor->point.y, -1.0f);
  // Hills: the north of the map rises well above the airfield.
  float highest = 0;
  for (float x = -2800; x <= 2800; x += 200) highest = std::max(highest, g.down(x, 2600, layerBit(kGroundLayer))->point.y);
  EXPECT_GT(highest, 150.0f);
  // The valley: walls over 100 m above its floor on both sides, all along it.
  for (float z = 0; z <= 1800; z += 600) {
    SCOPED_TRACE(z);
    const float middle = 2480 + 90 * std::sin(z / 650), floorY = g.down(middle, z, layerBit(kGroundLayer))->point.y;
    EXPECT_GT(g.down(middle - 420, z, layerBit(kGroundLayer))->point.y, floorY + 100);
    EXPECT_GT(g.down(middle + 420, z, layerBit(kGroundLayer))->point.y, floorY + 100);
  }
}

TEST(GameWorld, WaterIsACrashVolumeAndTheWindBlowsGently) {
  GameWorld g;
  Node* volume = g.engine.find("World/Water/Water crash volume");
  ASSERT_NE(volume, nullptr);
  auto* trigger = volume->getComponent<BoxCollider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->isTrigger);
  EXPECT_EQ(volume->layer(), kWaterLayer);
  // A trigger: rays that skip triggers do not see it; its top lies just above the surface.
  EXPECT_NEAR(trigger->center.y + trigger->size.y / 2, 0.2f, 1e-4f);

  ASSERT_NE(GWindBasic::shared().windManager, nullptr);
  float slowest = 1e9f, fastest = 0;
  for (int i = 0; i < 50 * 60; ++i) {
    g.engine.stepFixed(1);
    const float s = magnitude(GWindBasic::windAt(Vec3(0, 20, 0)));
    slowest = std::min(slowest, s);
    fastest = std::max(fastest, s);
  }
  EXPECT_GE(slowest, 0.9f);
  EXPECT_LE(fastest, 4.0f);
  EXPECT_GT(fastest - slowest, 0.3f) << "the wind should gust";
}

TEST(GameWorld, EveryHangarAircraftIsInTheSceneReadyOnItsSurface) {
  GameWorld g;
  Node* planes = g.engine.find("Airplanes");
  ASSERT_NE(planes, nullptr);
  const struct {
    const char* name;
    bool active;
    bool floats;
  } cases[] = {{"Trainer", true, false}, {"Aerobatic", false, false}, {"Bush plane", false, true},
               {"Water bomber", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = planes->find(c.name);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->activeSelf(), c.active) << "aircraft 0 is shown by default";
    EXPECT_NE(n->getComponent<GAircraft>(), nullptr);
    EXPECT_EQ(!n->getComponentsInChildren<GSLandingGearAux>(true).empty(), c.floats);
  }
  // The active trainer stands on the runway: after a few seconds its wheels touch and it has not moved off.
  Node* trainer = planes->find("Trainer");
  const Vec3 start = trainer->position();
  g.engine.stepFixed(150);
  int grounded = 0;
  for (WheelCollider* w : trainer->getComponentsInChildren<WheelCollider>()) grounded += w->isGrounded() ? 1 : 0;
  EXPECT_EQ(grounded, 3);
  EXPECT_LT(magnitude(trainer->position() - start), 0.3f);
  EXPECT_FALSE(trainer->getComponent<GAircraft>()->isCrashed);

  // The bush plane, switched on at its place on the lake, floats: its floats' rays hold it on the water body.
  trainer->setActive(false);
  Node* bush = planes->find("Bush plane");
  bush->setActive(true);
  g.engine.frame(0.0f);
  g.engine.stepFixed(250);
  EXPECT_NEAR(bush->position().y, 2.5f, 0.3f);
  EXPECT_NEAR(bush->position().x, -1650.0f, 1.0f);
  EXPECT_FALSE(bush->getComponent<GAircraft>()->isCrashed);
}

// The plane selector shows the chosen aircraft and only that one; the chase
// camera and the control overlay take it as the player aircraft.
TEST(GameWorld, ThePlaneSelectorShowsTheChosenAircraftToCameraAndControls) {
  const char* names[] = {"Trainer", "Aerobatic", "Bush plane", "Water bomber", "Helicopter"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(names[i]);
    GameWorld g(i);
    Node* planes = g.engine.find("Airplanes");
    ASSERT_NE(planes, nullptr);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(planes->find(names[j])->activeSelf(), i == j) << names[j];
    Node* shown = planes->find(names[i]);
    EXPECT_EQ(g.engine.findWithTag("Player"), shown);
    EXPECT_EQ(g.engine.find("Main Camera")->getComponent<CameraFollow>()->Target, shown);
    auto controls = g.engine.findObjectsOfType<FlightControls>();
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls.front()->aircraft, shown->getComponent<Aircraft>());
  }
  // A bad index: aircraft 0, with a line that says why.
  for (int bad : {5, -1, 99}) {
    LogCapture log;
    GameWorld g(bad);
    EXPECT_TRUE(g.engine.find("Airplanes")->find("Trainer")->activeSelf());
    EXPECT_TRUE(log.contains("PlaneSelector: no aircraft " + std::to_string(bad) + " in this scene; showing aircraft 0"));
  }
}

}  // namespace
}  // namespace wh
