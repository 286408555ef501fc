// The hangar's land aircraft on a flat runway at the Game world's step: a
// take-off run with a pilot who only holds the rudder against the swing stays
// on the centre line, and parked at idle they stand still, level on all their
// wheels.
#include "apps/lab/envelope/Envelope.h"
#include "flight/aircraft_rig.h"

#include "engine/core/SceneFile.h"
#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace wh::testing_flight {
namespace {

const std::string kContent = std::string(WINDHOP_TEST_DATA_DIR) + "/../../../content/aircraft/";

struct OnRunway {
  explicit OnRunway(const std::string& file) {
    engine.time().fixedDeltaTime = static_cast<float>(lab::kGameFixedStep);
    engine.system<PhysicsWorld>();
    Node* ground = engine.createNode("runway");
    ground->setLayer(8);
    ground->setPosition(Vec3(0, -1, 2500));  // top at y = 0
    ground->addComponent<BoxCollider>()->size = Vec3(200, 2, 6000);
    SceneFileResult r = SceneFile::load(kContent + file + ".json", &engine);
    EXPECT_TRUE(r.ok()) << r.error;
    if (!r.ok() || r.roots.empty()) return;
    root = engine.activeScene().adopt(std::move(r.roots.front()));
    root->setActive(true);
    root->setPosition(Vec3(0, 1.6f, 0));
    engine.frame(0.0f);
    aircraft = root->getComponent<GAircraft>();
    body = root->getComponent<Rigidbody>();
    wheels = root->getComponentsInChildren<WheelCollider>();
    using S = GAircraftTypes::TAxisSource;
    aircraft->inputElevatorSource = aircraft->inputAileronsSource = aircraft->inputRudderSource = S::user;
    aircraft->inputThrottleSource = aircraft->inputBrakesSource = S::user;
    aircraft->inputThrottle_output = 0.0f;
    engine.stepFixed(static_cast<int>(3.0 / lab::kGameFixedStep));  // settles on its wheels
  }
  int wheelsDown() const {
    int n = 0;
    for (const WheelCollider* w : wheels) n += w->isGrounded() ? 1 : 0;
    return n;
  }
  float heading() const { return std::atan2(root->forward().x, root->forward().z) * kRad2Deg; }
  float roll() const { return std::asin(clamp(root->right().y, -1.0f, 1.0f)) * kRad2Deg; }

  Engine engine;
  Node* root = nullptr;
  GAircraft* aircraft = nullptr;
  Rigidbody* body = nullptr;
  std::vector<WheelCollider*> wheels;
};

TEST(GroundHandling, TakeOffRunWithTheRudderStaysOnTheCentreLine) {
  struct Case {
    const char* file;
    float liftOff;  ///< m/s, the run ends here
  };
  for (const Case& c : {Case{"trainer", 28.0f}, Case{"aerobatic", 28.0f}}) {
    SCOPED_TRACE(c.file);
    OnRunway r(c.file);
    ASSERT_NE(r.aircraft, nullptr);
    const float x0 = r.root->position().x;
    float worst = 0.0f;
    for (int i = 0; i < 60 * 50 && magnitude(r.body->velocity()) < c.liftOff; ++i) {
      r.aircraft->inputThrottle_output = 1.0f;
      r.aircraft->inputElevator_output = 0.5f;
      r.aircraft->inputAilerons_output = 0.5f;
      // Rudder against the heading error and the drift off the centre line, in the channel's 0..1.
      const float offset = r.root->position().x - x0;
      const float wanted = clamp(-offset * 2.0f, -10.0f, 10.0f);  // deg of heading back to the line
      r.aircraft->inputRudder_output = clamp(0.5f + (wanted - r.heading()) * 0.05f, 0.0f, 1.0f);
      r.engine.stepFixed(1);
      worst = std::max(worst, std::fabs(offset));
    }
    EXPECT_GE(magnitude(r.body->velocity()), c.liftOff) << "never reached lift-off speed";
    EXPECT_LT(worst, 5.0f) << "m off the centre line";
    EXPECT_GT(r.root->position().z, 100.0f) << "a real run";
    EXPECT_FALSE(r.aircraft->isCrashed);
  }
}

TEST(GroundHandling, ParkedAtIdleItStandsStillLevelOnAllItsWheels) {
  for (const char* file : {"trainer", "aerobatic"}) {
    SCOPED_TRACE(file);
    OnRunway r(file);
    ASSERT_NE(r.aircraft, nullptr);
    const Vec3 start = r.root->position();
    r.engine.stepFixed(static_cast<int>(10.0 / lab::kGameFixedStep));
    EXPECT_EQ(r.wheelsDown(), static_cast<int>(r.wheels.size()));
    EXPECT_LT(std::fabs(r.roll()), 2.0f);
    EXPECT_LT(distance(r.root->position(), start), 1.0f);
    EXPECT_FALSE(r.aircraft->isCrashed);
  }
}

}  // namespace
}  // namespace wh::testing_flight
