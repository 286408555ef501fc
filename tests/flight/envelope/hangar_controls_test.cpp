// Every hangar aircraft (content/aircraft/) answers each control channel the
// way its key is labelled: elevator 1 (down arrow) raises the nose, ailerons
// 1 (right arrow) roll right, rudder 1 (E) yaws the nose right. A fin or
// aileron tagged with its travel the wrong way round flies, and passes the
// envelope's straight-line tests, but turns a player the wrong way.
#include "apps/lab/envelope/Envelope.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

const std::string kContent = std::string(WINDHOP_TEST_DATA_DIR) + "/../../../content/aircraft/";
constexpr float kStep = static_cast<float>(lab::kGameFixedStep);

struct Attitude {
  float pitch, roll, heading;  // degrees: nose up, right wing down, clockwise from above
};

Attitude attitudeOf(const Node& n) {
  const Vec3 f = n.forward();
  return {std::asin(clamp(f.y, -1.0f, 1.0f)) * kRad2Deg, -std::asin(clamp(n.right().y, -1.0f, 1.0f)) * kRad2Deg,
          std::atan2(f.x, f.z) * kRad2Deg};
}

/// Flies `prefab` level at `speed` (m/s) 500 m up for `seconds` with one
/// channel held at `value` (the others neutral); returns the attitude change
/// and the speed at the end.
Attitude respond(const std::string& prefab, float speed, float GAircraft::*channel, float value, double seconds,
                 float* endSpeed = nullptr) {
  Engine engine;
  engine.time().fixedDeltaTime = kStep;
  LogCapture quiet;
  engine.system<PhysicsWorld>();
  Node* ground = engine.createNode("Ground");
  ground->setLayer(8);
  ground->setPosition(Vec3(0, -10, 0));
  ground->addComponent<BoxCollider>()->size = Vec3(100000, 20, 100000);
  SceneFileResult r = SceneFile::load(prefab, &engine);
  EXPECT_TRUE(r.ok()) << r.error;
  if (!r.ok()) return {};
  Node* root = engine.activeScene().adopt(std::move(r.roots.front()));
  root->setActive(true);
  auto* model = root->getComponent<GAircraft>();
  engine.frame(0.0f);
  using S = GAircraftTypes::TAxisSource;
  model->inputElevatorSource = model->inputAileronsSource = model->inputRudderSource = S::user;
  model->inputThrottleSource = model->inputGearsSource = S::user;
  model->inputGears_output = 0;
  model->placeAt(Vec3(0, 500, 0), Vec3(0), speed, 0.6f);
  model->inputThrottle_output = 0.6f;
  engine.stepFixed(static_cast<int>(0.2f / kStep));  // settle after the placement
  const Attitude before = attitudeOf(*root);
  model->*channel = value;
  engine.stepFixed(static_cast<int>(seconds / kStep));
  const Attitude after = attitudeOf(*root);
  EXPECT_FALSE(model->isCrashed);
  if (endSpeed) *endSpeed = isFinite(root->position()) ? magnitude(root->getComponent<Rigidbody>()->velocity()) : 1e30f;
  return {after.pitch - before.pitch, after.roll - before.roll, deltaAngle(before.heading, after.heading)};
}

struct HangarAircraft {
  const char* file;
  float cruise;  ///< m/s
  float dive;    ///< m/s, about 1.2 × the real aircraft's never-exceed speed
};

class HangarControls : public ::testing::TestWithParam<HangarAircraft> {};

TEST_P(HangarControls, EachChannelTurnsTheWayItsKeySays) {
  const std::string prefab = kContent + GetParam().file + ".json";
  const float cruise = GetParam().cruise;
  const struct {
    const char* what;
    float GAircraft::*channel;
    double seconds;
    float Attitude::*moves;
  } cases[] = {
      {"elevator 1: nose up", &GAircraft::inputElevator_output, 0.6, &Attitude::pitch},
      {"ailerons 1: roll right", &GAircraft::inputAilerons_output, 0.6, &Attitude::roll},
      {"rudder 1: yaw right", &GAircraft::inputRudder_output, 1.0, &Attitude::heading},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const float up = respond(prefab, cruise, c.channel, 1.0f, c.seconds).*c.moves;
    const float down = respond(prefab, cruise, c.channel, 0.0f, c.seconds).*c.moves;
    EXPECT_GT(up, 1.0f);
    EXPECT_LT(down, -1.0f);
  }
}

// Full deflection held at any speed a player can reach stays a flight: the
// surfaces' forces are stiff, and too long a fixed step makes their damping
// overshoot from one step to the next until the body blows up.
TEST_P(HangarControls, FullDeflectionAtDiveSpeedStaysBounded) {
  const std::string prefab = kContent + GetParam().file + ".json";
  for (float GAircraft::*channel : {&GAircraft::inputAilerons_output, &GAircraft::inputElevator_output,
                                    &GAircraft::inputRudder_output})
    for (float value : {0.0f, 1.0f}) {
      float end = 0;
      respond(prefab, GetParam().dive, channel, value, 3.0, &end);
      EXPECT_LT(end, 1.5f * GetParam().dive) << "channel value " << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Hangar, HangarControls,
                         ::testing::Values(HangarAircraft{"trainer", 45, 100}, HangarAircraft{"aerobatic", 60, 135},
                                           HangarAircraft{"bushplane", 45, 100}, HangarAircraft{"waterbomber", 55, 100}),
                         [](const auto& info) { return std::string(info.param.file); });

}  // namespace
}  // namespace wh
