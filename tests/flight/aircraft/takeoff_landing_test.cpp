// The light propeller aircraft of tests/flight/data/prop_trainer.json, built
// only from tagged node names, on a static runway: it stays put at idle on
// the parking brake, takes off at full throttle with elevator, climbs,
// descends throttled back, touches down on its wheels without being flagged
// as crashed, brakes and stops. A seaplane variant (prop_seaplane.json)
// rests on two floats. A small pitch-and-roll autopilot writes the channels;
// WINDHOP_TAKEOFF_TRACE=1 prints the flight.
#include "common/AllocationCounter.h"
#include "flight/aircraft_rig.h"

#include "engine/core/SceneFile.h"
#include "engine/physics/WheelCollider.h"
#include "flight/pivots/GPivot.h"
#include "flight/gear/GLandingGear.h"
#include "flight/gear/GSLandingGearAux.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace wh::testing_flight {
namespace {

struct Trainer {
  explicit Trainer(const char* file, float startHeight) {
    engine.system<PhysicsWorld>();
    Node* ground = engine.createNode("runway");
    ground->setPosition(Vec3(0, -1, 2500));  // top at y = 0, 6 km long
    ground->addComponent<BoxCollider>()->size = Vec3(60, 2, 6000);

    SceneFileResult r = SceneFile::load(std::string(WINDHOP_TEST_DATA_DIR) + "/" + file, &engine);
    EXPECT_TRUE(r.ok()) << r.error;
    if (!r.ok() || r.roots.empty()) return;
    root = engine.activeScene().adopt(std::move(r.roots.front()));
    root->setPosition(Vec3(0, startHeight, 0));
    engine.frame(0.0f);
    aircraft = root->getComponent<GAircraft>();
    body = root->getComponent<Rigidbody>();
    for (const char* n : {"noseWheel", "mainWheelL", "mainWheelR"})
      if (Node* w = root->find(n)) wheels.push_back(w->getComponent<WheelCollider>());
  }

  float pitch() const { return std::asin(clamp(root->forward().y, -1.0f, 1.0f)) * kRad2Deg; }  ///< deg, nose up > 0
  float roll() const { return std::asin(clamp(root->right().y, -1.0f, 1.0f)) * kRad2Deg; }     ///< deg, right up > 0
  float height() const { return root->position().y; }
  int wheelsOnGround() const {
    int n = 0;
    for (const WheelCollider* w : wheels) n += w && w->isGrounded() ? 1 : 0;
    return n;
  }
  bool finite() const {
    return isFinite(root->position()) && isFinite(root->rotation()) && isFinite(body->velocity()) &&
           std::isfinite(aircraft->speed);
  }

  /// One fixed step with the autopilot holding `targetPitch` (deg) and wings level.
  void step() {
    const float dt = engine.time().fixedDeltaTime;
    const float p = pitch(), r = roll();
    const float pitchRate = (p - lastPitch_) / dt, rollRate = (r - lastRoll_) / dt;
    lastPitch_ = p;
    lastRoll_ = r;
    if (autopilot) {
      const float e = targetPitch - p;
      trim_ = clamp(trim_ + 0.01f * e * dt, -0.25f, 0.25f);
      aircraft->inputElevator_output = clamp(0.5f + trim_ + 0.012f * e - 0.004f * pitchRate, 0.15f, 0.85f);
      aircraft->inputAilerons_output = clamp(0.5f + 0.01f * r + 0.003f * rollRate, 0.2f, 0.8f);
    }
    engine.stepFixed(1);
    if (trace && engine.time().fixedStepCount % 50 == 0)
      std::printf("t %5.1f z %7.1f y %6.2f v %5.1f vy %6.2f pitch %6.2f roll %6.2f elev %.3f thr %.2f rpm %5.0f "
                  "T %6.0f wheels %d brake %.0f crashed %d\n",
                  engine.time().fixedTime, root->position().z, height(), magnitude(body->velocity()),
                  body->velocity().y, p, r, aircraft->inputElevator_output, aircraft->inputThrottle_output,
                  aircraft->labeled_surfacedrives[0]->drive_rpm, aircraft->labeled_surfacedrives[0]->drive_output,
                  wheelsOnGround(), wheels.empty() ? 0.0f : wheels[1]->brakeTorque, aircraft->isCrashed);
  }
  /// Steps until `done` answers true or `seconds` pass; answers whether it was done.
  bool flyUntil(float seconds, const std::function<bool()>& done) {
    const int steps = static_cast<int>(std::lround(seconds / engine.time().fixedDeltaTime));
    for (int i = 0; i < steps; ++i) {
      step();
      if (!finite()) return false;
      if (done()) return true;
    }
    return false;
  }

  Engine engine;
  Node* root = nullptr;
  GAircraft* aircraft = nullptr;
  Rigidbody* body = nullptr;
  std::vector<WheelCollider*> wheels;
  float targetPitch = 0.0f;
  bool autopilot = true;  ///< off: the stick channels stay neutral
  bool trace = std::getenv("WINDHOP_TAKEOFF_TRACE") != nullptr;

 private:
  float lastPitch_ = 0.0f, lastRoll_ = 0.0f, trim_ = 0.0f;
};

TEST(TakeoffLanding, FoundEveryPartByName) {
  Trainer t("prop_trainer.json", 1.0f);
  ASSERT_NE(t.aircraft, nullptr);
  EXPECT_EQ(t.aircraft->labeled_surfaces_count, 7);
  EXPECT_EQ(t.aircraft->labeled_surfacepivots_count, 5);
  ASSERT_EQ(t.aircraft->labeled_surfacedrives_count, 1);
  EXPECT_EQ(t.aircraft->labeled_surfacedrives[0]->type, GDriveSettings::TDriveType::propeller);
  EXPECT_EQ(t.wheels.size(), 3u);
}

TEST(TakeoffLanding, IdleTakeOffClimbDescentTouchDownAndStop) {
  Trainer t("prop_trainer.json", 1.0f);
  ASSERT_NE(t.aircraft, nullptr);
  GAircraft& a = *t.aircraft;

  // Idle on the parking brake: settles on its wheels and stays put.
  a.inputThrottle_output = 0.05f;
  t.flyUntil(2.0f, [] { return false; });
  ASSERT_EQ(t.wheelsOnGround(), 3);
  const Vec3 parked = t.root->position();
  t.flyUntil(5.0f, [] { return false; });
  EXPECT_LT(distance(t.root->position(), parked), 0.05f);
  EXPECT_GT(a.labeled_surfacedrives[0]->drive_rpm, 0.0f);  // the engine runs

  // Full throttle: the take-off run, rotation at 30 m/s, lift-off.
  a.inputThrottle_output = 1.0f;
  const float startZ = t.root->position().z;
  int airborneSteps = 0;
  const bool liftedOff = t.flyUntil(60.0f, [&] {
    if (a.speed > 30.0f) t.targetPitch = 5.0f;
    airborneSteps = t.wheelsOnGround() == 0 ? airborneSteps + 1 : 0;
    return airborneSteps > 50 && t.height() > 3.0f;
  });
  ASSERT_TRUE(liftedOff);
  const float takeoffRun = t.root->position().z - startZ;
  EXPECT_GT(takeoffRun, 50.0f);
  EXPECT_LT(takeoffRun, 900.0f);

  // Climb to 60 m.
  const bool climbed = t.flyUntil(90.0f, [&] { return t.height() > 60.0f; });
  ASSERT_TRUE(climbed);
  EXPECT_FALSE(a.isCrashed);
  EXPECT_GT(t.body->velocity().y, 0.5f);

  // Throttled back: a descent to the runway, a flare near the ground, touch-down.
  a.inputThrottle_output = 0.2f;
  t.targetPitch = -3.0f;
  const bool touchedDown = t.flyUntil(240.0f, [&] {
    if (t.height() < 6.0f) {
      t.targetPitch = 3.0f;
      a.inputThrottle_output = 0.0f;
    }
    return t.wheelsOnGround() >= 2;
  });
  ASSERT_TRUE(touchedDown);
  EXPECT_FALSE(a.isCrashed);
  EXPECT_LT(std::fabs(t.root->position().x), 30.0f);  // still over the runway

  // Brakes until it stands still.
  a.inputBrakes_output = 1.0f;
  t.targetPitch = 0.0f;
  int stillSteps = 0;
  const bool stopped = t.flyUntil(120.0f, [&] {
    stillSteps = magnitude(t.body->velocity()) < 0.1f ? stillSteps + 1 : 0;
    return stillSteps > 100;
  });
  ASSERT_TRUE(stopped);
  EXPECT_FALSE(a.isCrashed);
  EXPECT_EQ(t.wheelsOnGround(), 3);
  EXPECT_GT(t.height(), 0.3f);  // on its wheels, not on its belly
}

TEST(TakeoffLanding, StepAllocatesNothingParkedOrFlying) {
  Trainer t("prop_trainer.json", 1.0f);
  ASSERT_NE(t.aircraft, nullptr);
  t.aircraft->inputThrottle_output = 0.05f;
  t.flyUntil(4.0f, [] { return false; });
  ASSERT_EQ(t.wheelsOnGround(), 3);
  {
    testing::ScopedAllocationCounter counter;
    t.flyUntil(2.0f, [] { return false; });
    EXPECT_EQ(counter.count(), 0u) << "parked";
  }
  t.aircraft->inputThrottle_output = 0.7f;
  t.aircraft->placeAt(Vec3(0, 800, 0), Vec3(0), 45.0f, 0.7f);
  t.flyUntil(1.0f, [] { return false; });
  ASSERT_EQ(t.wheelsOnGround(), 0);
  {
    testing::ScopedAllocationCounter counter;
    t.flyUntil(2.0f, [] { return false; });
    EXPECT_EQ(counter.count(), 0u) << "flying";
  }
}

TEST(TakeoffLanding, SeaplaneRestsOnTwoFloats) {
  Trainer t("prop_seaplane.json", 1.2f);
  ASSERT_NE(t.aircraft, nullptr);
  std::vector<GSLandingGearAux*> floats = t.root->getComponentsInChildren<GSLandingGearAux>();
  ASSERT_EQ(floats.size(), 2u);
  t.autopilot = false;
  t.aircraft->inputThrottle_output = 0.0f;
  t.flyUntil(15.0f, [] { return false; });
  const Vec3 resting = t.root->position();
  t.flyUntil(5.0f, [] { return false; });
  EXPECT_LT(distance(t.root->position(), resting), 0.05f);
  EXPECT_LT(std::fabs(t.body->velocity().y), 0.05f);
  // held within the floats' rays, not lying on the water
  for (GSLandingGearAux* f : floats) {
    const float above = f->node()->position().y;
    EXPECT_GT(above, f->projectorBaseDistance);
    EXPECT_LT(above, f->projectorMaxDistance);
  }
  EXPECT_LT(std::fabs(t.pitch()), 2.0f);
  EXPECT_LT(std::fabs(t.roll()), 2.0f);
  EXPECT_FALSE(t.aircraft->isCrashed);
}

}  // namespace
}  // namespace wh::testing_flight
