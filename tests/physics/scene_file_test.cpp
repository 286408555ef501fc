#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/WheelCollider.h"
#include "physics/physics_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace wh;
using namespace wh::physics_test;

namespace {

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(PhysicsTest, SceneFileBuildsAWorkingTricycle) {
  ASSERT_EQ(engine.scenes().loadSceneFile(std::string(WINDHOP_TEST_DATA_DIR) + "/tricycle.json", "Tricycle"), "");
  Node* trike = engine.find("Tricycle");
  ASSERT_NE(trike, nullptr);
  auto* rb = trike->getComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass, 600);
  auto* left = trike->find("Left")->getComponent<WheelCollider>();
  EXPECT_FLOAT_EQ(left->forwardFriction.extremumValue, 1.2f);
  EXPECT_FLOAT_EQ(left->forwardFriction.asymptoteSlip, 0.9f);
  EXPECT_FLOAT_EQ(engine.find("Ground")->getComponent<Collider>()->material.friction, 0.9f);
  auto* joint = engine.find("Hook")->getComponent<FixedJoint>();
  EXPECT_EQ(joint->connectedBody, rb);
  engine.stepFixed(100);
  for (const char* name : {"Left", "Right", "Nose"})
    EXPECT_TRUE(trike->find(name)->getComponent<WheelCollider>()->isGrounded()) << name;
  // Standing on its wheels, with the hook held out to the side.
  EXPECT_NEAR(trike->position().y, 0.6f, 0.25f);
  EXPECT_NEAR(engine.find("Hook")->position().x - trike->position().x, 5, 0.05f);
  auto hit = world().raycast({0, 1, 5}, {0, 0, 1}, 20, kAllLayers, true);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node()->name(), "Gate");
  EXPECT_NEAR(hit->distance, 4, 1e-3);
}

// Material and friction-curve numbers are floats like any field: one that
// overflows a float is refused where it stands, not taken as infinity.
TEST_F(PhysicsTest, MaterialAndFrictionNumbersThatOverflowAreRefused) {
  const std::string text = readText(std::string(WINDHOP_TEST_DATA_DIR) + "/tricycle.json");
  const std::pair<std::string, std::string> cases[] = {
      {"\"friction\": 0.9", "material"}, {"\"extremumValue\": 1.2", "forwardFriction"}};
  for (const auto& [spot, field] : cases) {
    SCOPED_TRACE(field);
    std::string bad = text;
    const auto at = bad.find(spot);
    ASSERT_NE(at, std::string::npos);
    bad.replace(at + spot.find(':') + 2, spot.size() - spot.find(':') - 2, "1e39");
    const auto path = std::filesystem::temp_directory_path() / "windhop-overflowing-tricycle.json";
    std::ofstream(path) << bad;
    Log::setEchoToStderr(false);
    const std::string error = engine.scenes().loadSceneFile(path.string(), "Bad");
    Log::setEchoToStderr(true);
    EXPECT_NE(error.find("/" + field), std::string::npos) << error;
    EXPECT_NE(error.find("1e+39 is too large for a float"), std::string::npos) << error;
  }
}

}  // namespace
