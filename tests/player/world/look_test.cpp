// What the "Game" scene draws of its aircraft: every hangar aircraft carries
// its generated display model, its propeller or rotor swaps to a blurred disc
// at speed, a shadow lies under the player on the runway, and Z only toggles
// the smoke there (the lab keeps Z as the force-suspend key).
#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "flight/aircraft/GAircraft.h"
#include "game/effects/ShadowCaster.h"
#include "game/flow/GameManager.h"
#include "player/aircraft/Aircraft.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace wh {
namespace {

const std::string kContent = std::string(WINDHOP_TEST_DATA_DIR) + "/../../../content";
// The position in this list doubles as the number handed to GameManager::CurrentPlane and as the
// node name under "Airplanes", so 3 means "Airplanes/Water bomber" in both. Reordering it would
// make the tests look at a different aircraft from the one they chose.
const char* const kAircraft[] = {"Trainer", "Aerobatic", "Bush plane", "Water bomber", "Helicopter"};

// The chosen plane is static state that outlives the engine, so it is set before the scene loads
// and put back to 0 on destruction; otherwise one test's choice would carry into the next. The
// frame of zero length and the single fixed step run before any test body looks at the scene.
struct GameScene {
  explicit GameScene(int plane) {
    GameManager::CurrentPlane(plane);
    engine.system<PhysicsWorld>();
    SceneFileResult r = SceneFile::load(kContent + "/scenes/Game.json", &engine);
    EXPECT_TRUE(r.ok()) << r.error;
    for (auto& root : r.roots) engine.activeScene().adopt(std::move(root));
    engine.frame(0.0f);
    engine.stepFixed(1);
  }
  ~GameScene() { GameManager::CurrentPlane(0); }
  Node* aircraft(int i) const { return engine.activeScene().find(std::string("Airplanes/") + kAircraft[i]); }
  mutable Engine engine;
};

TEST(GameLook, EveryHangarAircraftDrawsItsGeneratedModelWithNormalsAndMaterials) {
  GameScene g(0);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(kAircraft[i]);
    Node* plane = g.aircraft(i);
    ASSERT_NE(plane, nullptr);
    std::set<std::string> models;
    int lospeed = 0, hispeed = 0;
    for (MeshRenderer* r : plane->getComponentsInChildren<MeshRenderer>(true)) {
      const std::string& n = r->node()->name();
      // The comparison binds tighter than +=, so each matching name adds 1 and any other adds 0.
      lospeed += n.find("_enginelospeed_") != std::string::npos;
      hispeed += n.find("_enginehispeed_") != std::string::npos;
      // A set, so a file shared by several renderers is opened and checked once.
      if (r->mesh.ends_with(".gltf")) models.insert(r->mesh);
    }
    EXPECT_GE(lospeed, 1) << "blades shown while the engine turns slowly";
    EXPECT_EQ(lospeed, hispeed) << "each set of blades has its disc";
    // Fatal, because with no models the loop below would pass without checking anything.
    ASSERT_GE(models.size(), 2u);
    for (const std::string& m : models) {
      SCOPED_TRACE(m);
      std::ifstream f(kContent + "/" + m);
      // Stops here when the file cannot be opened, since parsing an unreadable stream would throw
      // instead of naming the missing model.
      ASSERT_TRUE(f) << "missing";
      const nlohmann::json doc = nlohmann::json::parse(f);
      EXPECT_EQ(doc["asset"]["version"], "2.0");
      ASSERT_FALSE(doc["meshes"][0]["primitives"].empty());
      for (const auto& p : doc["meshes"][0]["primitives"]) {
        EXPECT_TRUE(p["attributes"].contains("NORMAL"));
        EXPECT_TRUE(p.contains("material"));
      }
    }
  }
}

TEST(GameLook, InTheGameZTogglesTheSmokeAndNoLongerSuspendsTheForces) {
  GameScene g(1);  // the aerobatic, which has smoke
  Node* plane = g.aircraft(1);
  ASSERT_TRUE(plane && plane->activeInHierarchy());
  auto* model = plane->getComponent<GAircraft>();
  EXPECT_EQ(model->inputTrailsKeyForToggle, "z");
  // A key code of -1 means the configured name matches no key, so no press can trigger the
  // suspension.
  EXPECT_EQ(Input::keyCode(model->inputForcesOffKey), -1) << model->inputForcesOffKey;
  const float before = model->inputTrails_internal;
  g.engine.input().setKey("z", true);
  g.engine.frame(0.02f);
  // Checked while Z is still down, because a held flag could clear again once the key is released.
  EXPECT_FALSE(model->inputForcesOff_held);
  g.engine.input().setKey("z", false);
  g.engine.frame(0.02f);
  // Compared with the earlier value rather than a fixed one, so the test holds whether the smoke
  // starts on or off.
  EXPECT_NE(model->inputTrails_internal, before) << "Z still toggles the smoke";

  // Loaded on its own, as the lab and the flight tests load it, the prefab keeps Z for both.
  Engine lab;
  SceneFileResult r = SceneFile::load(kContent + "/aircraft/aerobatic.json", &lab);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.roots[0]->getComponent<GAircraft>()->inputForcesOffKey, "z");
}

TEST(GameLook, TheChosenAircraftsShadowLiesOnTheRunwayUnderIt) {
  for (const int plane : {0, 3}) {
    SCOPED_TRACE(kAircraft[plane]);
    GameScene g(plane);
    g.engine.frame(1.0f / 60.0f);
    auto* caster = g.engine.findObjectOfType<ShadowCaster>();
    ASSERT_NE(caster, nullptr);
    Node* shape = caster->currentShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_NE(shape->name().find(kAircraft[plane]), std::string::npos) << shape->name();
    ASSERT_TRUE(caster->shadow->activeInHierarchy());
    const Vec3 at = g.aircraft(plane)->position();
    const Vec3 s = caster->shadow->position();
    EXPECT_LT(s.y, at.y);
    // Only the horizontal distance counts: offsets of 3 and 4 give 5, which passes whatever the
    // height.
    EXPECT_LT(std::hypot(s.x - at.x, s.z - at.z), 8.0f) << "near the aircraft with a high sun";
    // Exactly the current shape must be active; a second active one fails as surely as a hidden
    // current one.
    for (Node* other : caster->shadows) EXPECT_EQ(other->activeSelf(), other == shape);
  }
}

}  // namespace
}  // namespace wh

namespace wh {
namespace {

TEST(GameLook, TheWingTipVapourFadesInWithHeight) {
  struct Case {
    float height;  // m above the runway's spawn point
    float alpha;   // the lines' start opacity
  } const cases[] = {{600.0f, 1.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    // A fresh scene per case, so neither the raised position nor the lines already drawn reach the
    // next height.
    GameScene g(3);  // the water bomber
    Node* plane = g.aircraft(3);
    plane->setPosition(plane->position() + Vec3(0, c.height, 0));
    // Thirty frames of 0.02 s give 0.6 s of flight, with the throttle set again before each one.
    for (int i = 0; i < 30; ++i) {
      plane->getComponent<Aircraft>()->setThrottle(1.0f);
      g.engine.frame(0.02f);
    }
    int lines = 0;
    for (LineRenderer* line : plane->getComponentsInChildren<LineRenderer>()) {
      if (!line->node()->name().starts_with("Vapour")) continue;
      ++lines;
      EXPECT_NEAR(line->startColor.w, c.alpha, 1e-6f) << line->node()->name();
      EXPECT_EQ(line->endColor, Vec4(0, 0, 0, 0));
      // A trail length is required only where the vapour is visible: at least six points at 600 m,
      // and no demand at spawn height.
      if (c.alpha > 0.0f) {
        EXPECT_GT(line->positionCount(), 5) << line->node()->name();
      }
    }
    // Also catches a renamed line, which the prefix filter would otherwise skip silently.
    EXPECT_EQ(lines, 2);
  }
}

}  // namespace
}  // namespace wh
