// The in-flight instruments on their own: the altimeter's label and height
// bar, the speedometer's knots from the node's movement, the debug readout of
// the channels, the objective text, and that a steady fixed step of the
// instruments allocates nothing.
#include "player/player_rig.h"

#include "common/AllocationCounter.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/MissionInfo.h"
#include "player/hud/AircraftDebugInfo.h"
#include "player/hud/Altimeter.h"
#include "player/hud/ObjectiveLabel.h"
#include "player/hud/Speedometer.h"

#include <gtest/gtest.h>

namespace wh::testing_player {
namespace {

TEST(Altimeter, WholeMetresWithTheSignAlwaysShownAndTheBarAtTheHeight) {
  struct Case {
    float metres;
    const char* label;
  };
  const Case cases[] = {
      {0.0f, "+0 m"},       {123.4f, "+123 m"},  {-5.0f, "-5 m"},   {1250.0f, "+1250 m"},
      {-0.4f, "+0 m"},      {0.5f, "+1 m"},      {-2.6f, "-3 m"},
  };
  Engine engine;
  Node* player = engine.createNode("Plane");
  player->setTag("Player");
  Node* label = engine.createNode("Altitude");
  auto* text = label->addComponent<Text>();
  auto* bar = engine.createNode("Height bar")->addComponent<Slider>();
  bar->minValue = -100.0f;
  bar->maxValue = 3000.0f;
  auto* alt = label->addComponent<Altimeter>();
  alt->_altimeterSlider = bar;
  engine.frame(0.0f);
  for (const Case& c : cases) {
    player->setPosition(Vec3(40, c.metres, -70));
    engine.stepFixed();
    EXPECT_EQ(text->text, c.label) << c.metres;
    EXPECT_FLOAT_EQ(alt->_altitude, c.metres);
    EXPECT_FLOAT_EQ(bar->value, c.metres);
  }
}

TEST(Speedometer, KnotsFromTheMovementOfTheNodeInOneStep) {
  Engine engine;
  Node* player = engine.createNode("Plane");
  player->setTag("Player");
  Node* label = engine.createNode("Speed");
  auto* text = label->addComponent<Text>();
  auto* speed = label->addComponent<Speedometer>();
  engine.frame(0.0f);
  const float dt = engine.time().fixedDeltaTime;

  engine.stepFixed();
  EXPECT_EQ(text->text, "000 kn") << "a stationary aircraft";

  struct Case {
    Vec3 velocity;  // m/s
    const char* label;
  };
  const Case cases[] = {
      {Vec3(0, 0, 45), "087 kn"},          // 45 m/s north = 87.47 kn
      {Vec3(30, -40, 0), "097 kn"},        // 50 m/s in a dive: ground track is all movement
      {Vec3(0, 0, 2.572f), "005 kn"},
      {Vec3(-300, 0, 0), "583 kn"},
      {Vec3(0, 0, 600), "1166 kn"},        // more than three digits
  };
  for (const Case& c : cases) {
    player->setPosition(player->position() + c.velocity * dt);
    engine.stepFixed();
    EXPECT_NEAR(speed->_speed, glm::length(c.velocity) * Speedometer::_mpsToKnots, 0.01f);
    EXPECT_EQ(text->text, c.label);
  }
}

TEST(AircraftDebugInfo, TheSixChannelsWithSignAndThreeDecimals) {
  Engine engine;
  SmallAircraft plane(engine);
  Node* label = engine.createNode("Debug");
  auto* text = label->addComponent<Text>();
  label->addComponent<AircraftDebugInfo>();
  engine.frame(0.0f);
  plane.aircraft->setElevator(0.5f);
  plane.aircraft->setAilerons(0.0f);
  plane.aircraft->setRudder(1.0f);
  plane.aircraft->setThrottle(-1.5f);
  plane.aircraft->setBrakes(-0.0001f);
  plane.aircraft->setLandingGears(1.0f);
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(text->text,
            "Elevator = +000.500\nAilerons = +000.000\nRudder = +001.000\nThrottle = -001.500\n"
            "Brakes = +000.000\nGears = +001.000");
}

TEST(ObjectiveLabel, TheMissionsDescriptionAndNothingInFreeFlight) {
  Engine engine;
  Node* infoNode = engine.createNode("Mission 3 info");
  auto* info = infoNode->addComponent<MissionInfo>();
  info->_description = "Fly through the three checkpoints";
  struct Case {
    int mission;
    const char* text;
    bool panel;
  };
  for (const Case c : {Case{3, "Fly through the three checkpoints", true}, Case{0, "", false}}) {
    GameManager::CurrentMission(c.mission);
    GameManager::CurrentMissionInfo(info);
    Node* label = engine.createNode("Objective");
    auto* text = label->addComponent<Text>();
    text->text = "stale";
    Node* panel = engine.createNode("Objective panel");
    auto* objective = label->addComponent<ObjectiveLabel>();
    objective->panel = panel;
    engine.frame(0.0f);
    EXPECT_EQ(text->text, c.text);
    EXPECT_EQ(panel->activeSelf(), c.panel);
  }
  GameManager::CurrentMission(0);
  GameManager::CurrentMissionInfo(nullptr);
}

TEST(Instruments, ASteadyFrameAllocatesNothing) {
  Engine engine;
  SmallAircraft plane(engine);
  Node* alt = engine.createNode("Altitude");
  alt->addComponent<Text>();
  alt->addComponent<Altimeter>();
  Node* spd = engine.createNode("Speed");
  spd->addComponent<Text>();
  spd->addComponent<Speedometer>();
  Node* dbg = engine.createNode("Debug");
  dbg->addComponent<Text>();
  dbg->addComponent<AircraftDebugInfo>();
  plane.body->setVelocity(Vec3(0, 0, 40));
  engine.frame(0.0f);
  for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60.0f);  // the labels reach their lengths
  testing::ScopedAllocationCounter counter;
  for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60.0f);
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace wh::testing_player
