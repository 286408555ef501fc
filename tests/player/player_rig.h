#pragma once
// Fixtures of the player tests: a small aircraft built in code (a gravity-free
// body with a GAircraft and the game-side Aircraft), the player trainer of
// tests/player/data/player_trainer.json on a static runway, and the control
// overlay of content/ui/FlightControls.json.
#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/wind/GWindBasic.h"
#include "game/flow/GameManager.h"
#include "game/menus/PlaneSelector.h"
#include "player/aircraft/Aircraft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace wh::testing_player {

/// A root node with a dynamic body (gravity off unless asked), a box collider,
/// a GAircraft without surfaces and the game-side Aircraft.
struct SmallAircraft {
  explicit SmallAircraft(Engine& e, bool gravity = false) : engine(e) {
    e.system<PhysicsWorld>();
    root = e.createNode("Plane");
    root->setTag("Player");
    body = root->addComponent<Rigidbody>();
    body->mass = 500.0f;
    body->useGravity = gravity;
    root->addComponent<BoxCollider>()->size = Vec3(2, 1, 6);
    model = root->addComponent<GAircraft>();
    model->globalDebugNodes = false;
    model->initializeLineRenderers = false;
    aircraft = root->addComponent<Aircraft>();
  }
  template <typename T>
  T* add() {
    return root->addComponent<T>();
  }
  Engine& engine;
  Node* root = nullptr;
  Rigidbody* body = nullptr;
  GAircraft* model = nullptr;
  Aircraft* aircraft = nullptr;
};

/// Loads the first root of a scene file into the active scene (not yet started).
inline Node* loadInto(Engine& engine, const std::string& path) {
  SceneFileResult r = SceneFile::load(path, &engine);
  EXPECT_TRUE(r.ok()) << r.error;
  if (!r.ok() || r.roots.empty()) return nullptr;
  return engine.activeScene().adopt(std::move(r.roots.front()));
}

inline std::string overlayFile() { return std::string(WINDHOP_SOURCE_CONTENT_DIR) + "/ui/FlightControls.json"; }

/// The player trainer standing (or flying) above a 6 km runway whose top is at y = 0.
struct PlayerTrainer {
  explicit PlayerTrainer(float startHeight = 1.0f) {
    engine.system<PhysicsWorld>();
    Node* ground = engine.createNode("runway");
    ground->setPosition(Vec3(0, -1, 2500));
    ground->addComponent<BoxCollider>()->size = Vec3(60, 2, 6000);
    root = loadInto(engine, std::string(WINDHOP_TEST_DATA_DIR) + "/player_trainer.json");
    if (!root) return;
    root->setPosition(Vec3(0, startHeight, 0));
    model = root->getComponent<GAircraft>();
    aircraft = root->getComponent<Aircraft>();
    body = root->getComponent<Rigidbody>();
  }
  /// Starts everything loaded so far (one frame of no time).
  void begin() { engine.frame(0.0f); }
  /// Puts the trainer in flight at `height` with `speed` along its nose, wings rolled by `rollDeg`.
  void fly(float height, float speed, float throttle, float rollDeg = 0.0f) {
    model->placeAt(Vec3(0, height, 0), Vec3(0, 0, rollDeg), speed, throttle);
    model->inputThrottle_output = throttle;
    // The jump from standing to flying speed would read as a crash in the next step.
    model->ignore_check_simulation_broken();
  }
  void seconds(float s) { engine.stepFixed(static_cast<int>(std::lround(s / engine.time().fixedDeltaTime))); }
  float roll() const { return std::asin(clamp(root->right().y, -1.0f, 1.0f)) * kRad2Deg; }  ///< deg, right side up > 0
  float forwardSpeed() const { return dot(body->velocity(), root->forward()); }
  float height() const { return root->position().y; }

  Engine engine;
  Node* root = nullptr;
  GAircraft* model = nullptr;
  Aircraft* aircraft = nullptr;
  Rigidbody* body = nullptr;
};

/// Nose-up pitch of a node in degrees (positive = nose up), from its Euler angles.
inline float pitchOf(const Node& n) {
  const float x = n.eulerAngles().x;
  return -(x > 180 ? x - 360 : x);
}
/// Roll of a node in degrees, positive = left wing down.
inline float rollOf(const Node& n) {
  const float z = n.eulerAngles().z;
  return z > 180 ? z - 360 : z;
}

/// Opens the "Game" scene from content/scenes/ with hangar aircraft `plane`
/// shown; its node, or null (with a test failure) when the scene does not load.
inline Node* openGameScene(Engine& engine, int plane = 0) {
  GameManager::CurrentPlane(plane);
  const std::string registered = engine.scenes().registerFromList(ContentPaths::resolve("scenes/scenes.json"));
  const bool loaded = registered.empty() && engine.scenes().loadScene("Game");
  GameManager::CurrentPlane(0);
  EXPECT_EQ(registered, "");
  EXPECT_TRUE(loaded) << engine.scenes().lastError();
  Node* shown = loaded ? engine.findWithTag("Player") : nullptr;
  EXPECT_NE(shown, nullptr);
  return shown;
}

/// After a landing: not crashed, stopped, on its wheels on the runway whose
/// centre line runs north through `start` (the spawn point on it).
inline void expectStoppedOnTheRunway(const Node& plane, const Vec3& start) {
  const auto* model = plane.getComponent<GAircraft>();
  EXPECT_FALSE(model->isCrashed);
  EXPECT_LT(model->speed, 2.0f) << "did not stop";
  EXPECT_NEAR(plane.position().x, start.x, 15.0f) << "not on the runway";
  EXPECT_LT(plane.position().y - start.y, 1.0f);
}

}  // namespace wh::testing_player
