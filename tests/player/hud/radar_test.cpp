// The radar: where a mark is drawn on the disc for a heading and a zoom, the
// disc and compass turning, blips following a three-waypoint course's marks
// (with the fade and the pool), a mark announced twice and a removal of an
// unknown id, the icon table, and no allocation per frame.
#include "player/player_rig.h"

#include "common/AllocationCounter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MissionManager.h"
#include "missions/core/Mission.h"
#include "player/hud/Blip.h"
#include "player/hud/Radar.h"
#include "player/hud/SceneLandmark.h"

#include <gtest/gtest.h>

namespace wh::testing_player {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A radar panel (disc with compass letters, a blip template), a mission
// manager with icons, one mission and the player's node.
struct RadarRig {
  RadarRig() {
    player = engine.createNode("Plane");
    player->setTag("Player");
    Node* mm = engine.createNode("Mission manager");
    mm->setTag("MissionManager");
    manager = mm->addComponent<MissionManager>();
    manager->Meta[static_cast<int>(MissionType::CheckPoint)] = {"ui/check.png", Vec4(0.1f, 0.8f, 0.2f, 1)};
    manager->Meta[static_cast<int>(MissionType::Deliver)] = {"ui/star.png", Vec4(0.9f, 0.6f, 0.1f, 1)};
    mission = engine.createNode("Mission 1")->addComponent<Mission>();
    prefab = engine.createNode("Blip template");
    prefab->addComponent<Image>();
    prefab->createChild("Icon")->addComponent<Image>();
    prefab->setActive(false);
    panel = engine.createNode("Radar");
    disc = panel->createChild("Disc");
    compass = disc->createChild("Compass");
    for (const char* l : {"N", "E", "S", "W"}) compass->createChild(l);
    zoomText = engine.createNode("Zoom")->addComponent<Text>();
    radar = panel->addComponent<Radar>();
    radar->BlipPrefab = prefab;
    radar->ZoomText = zoomText;
    engine.frame(0.0f);
  }
  void frames(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine.frame(kFrame);
  }
  void heading(float deg) { player->setRotation(euler(0, deg, 0)); }
  Blip* blip(const std::string& id) const {
    for (Blip* b : radar->blips)
      if (b->MarkID == id) return b;
    return nullptr;
  }
  /// Where a blip is drawn on the screen plane of the panel (disc turn applied).
  Vec2 onPanel(const Blip& b) const {
    const Vec3 p = disc->localRotation() * b.node()->localPosition();
    return {p.x, p.y};
  }

  Engine engine;
  Node *player, *prefab, *panel, *disc, *compass;
  MissionManager* manager;
  Mission* mission;
  Radar* radar;
  Text* zoomText;
};

TEST(Radar, PlacesAMarkByBearingAndDistanceTurnedWithTheHeading) {
  struct Case {
    const char* what;
    float heading;   // deg, 0 north, 90 east
    Vec3 mark;       // world position, player at (1000, 50, -2000)
    Vec2 panel;      // where it is drawn: x right, y up on the screen
    float scale;
  };
  const Case cases[] = {
      {"300 m north, heading north: straight ahead", 0, Vec3(1000, 80, -1700), Vec2(0, 20), 0.5f},
      {"300 m north, heading east: to the left", 90, Vec3(1000, 80, -1700), Vec2(-20, 0), 0.5f},
      {"300 m north, heading west: to the right", 270, Vec3(1000, 80, -1700), Vec2(20, 0), 0.5f},
      {"750 m east, heading north: halfway to the rim", 0, Vec3(1750, 0, -2000), Vec2(50, 0), 0.5f},
      {"1500 m south: on the rim at full size", 0, Vec3(1000, 0, -3500), Vec2(0, -100), 1.0f},
      {"3000 m south: stuck to the rim at double size", 0, Vec3(1000, 0, -5000), Vec2(0, -100), 2.0f},
      {"9000 m south: no larger than double", 0, Vec3(1000, 0, -11000), Vec2(0, -100), 2.0f},
      {"right under the aircraft: the centre", 45, Vec3(1000, -40, -2000), Vec2(0, 0), 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RadarRig rig;
    rig.player->setPosition(Vec3(1000, 50, -2000));
    rig.heading(c.heading);
    rig.mission->AddLandMark("Mark", c.mark, MissionType::CheckPoint);
    rig.frames(0.1f);
    Blip* b = rig.blip("Mark");
    ASSERT_NE(b, nullptr);
    const Vec2 at = rig.onPanel(*b);
    EXPECT_NEAR(at.x, c.panel.x, 1e-3f);
    EXPECT_NEAR(at.y, c.panel.y, 1e-3f);
    EXPECT_NEAR(b->node()->localScale().x, c.scale, 1e-5f);
    EXPECT_NEAR(b->node()->localScale().y, c.scale, 1e-5f);
    // The disc turns with the heading; letters and icons stay upright on the screen.
    EXPECT_NEAR(angleBetween(rig.disc->localRotation(), euler(0, 0, c.heading)), 0.0f, 0.05f);
    EXPECT_NEAR(angleBetween(rig.compass->child(1)->rotation(), Quat(1, 0, 0, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(angleBetween(b->node()->rotation(), Quat(1, 0, 0, 0)), 0.0f, 0.05f);
  }
}

TEST(Radar, ZoomCyclesOneToFourTweeningTheRatio) {
  RadarRig rig;
  rig.player->setPosition(Vec3(0));
  rig.mission->AddLandMark("Far", Vec3(600, 0, 0), MissionType::CheckPoint);
  rig.frames(0.1f);
  EXPECT_EQ(rig.zoomText->text, "x1");
  EXPECT_NEAR(rig.onPanel(*rig.blip("Far")).x, 40.0f, 1e-3f);

  rig.radar->ReScale();
  EXPECT_EQ(rig.zoomText->text, "x2");
  rig.frames(0.25f);
  EXPECT_GT(rig.radar->Ratio, 15.0f);
  EXPECT_LT(rig.radar->Ratio, 30.0f);
  rig.frames(0.3f);
  EXPECT_FLOAT_EQ(rig.radar->Ratio, 30.0f);
  EXPECT_NEAR(rig.onPanel(*rig.blip("Far")).x, 20.0f, 1e-3f) << "twice the metres per panel unit";

  // Pressed during a running zoom: the tween restarts from where Ratio is.
  rig.radar->ReScale();
  rig.frames(0.25f);
  const float midway = rig.radar->Ratio;
  EXPECT_GT(midway, 30.0f);
  rig.radar->ReScale();
  EXPECT_EQ(rig.zoomText->text, "x4");
  rig.engine.frame(kFrame);
  EXPECT_GE(rig.radar->Ratio, midway - 1e-3f) << "no jump back to the start of the zoom";
  rig.frames(0.6f);
  EXPECT_FLOAT_EQ(rig.radar->Ratio, 60.0f);

  rig.radar->ReScale();
  EXPECT_EQ(rig.radar->scaleFactor, 1);
  EXPECT_EQ(rig.zoomText->text, "x1");
  rig.frames(0.6f);
  EXPECT_FLOAT_EQ(rig.radar->Ratio, 15.0f);
}

TEST(Radar, BlipsFollowAThreeWaypointCourse) {
  RadarRig rig;
  const int pooled = rig.radar->pooledBlips();
  EXPECT_EQ(pooled, rig.radar->poolSize) << "blips made at start";
  const Vec3 points[] = {Vec3(0, 100, 500), Vec3(400, 120, 900), Vec3(0, 100, 1300)};
  auto groupOf = [](Blip* b) { return b->node()->getComponent<CanvasGroup>(); };

  rig.mission->AddLandMark("Waypoint_0_0", points[0], MissionType::CheckPoint);
  ASSERT_EQ(rig.radar->blips.size(), 1u);
  Blip* first = rig.blip("Waypoint_0_0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->WorldPosition, points[0]);
  EXPECT_TRUE(first->node()->activeInHierarchy());
  EXPECT_EQ(first->node()->find("Icon")->getComponent<Image>()->picture, "ui/check.png");
  EXPECT_EQ(first->node()->getComponent<Image>()->color, Vec4(0.1f, 0.8f, 0.2f, 1));
  EXPECT_FLOAT_EQ(groupOf(first)->alpha, 0.0f) << "fades in";
  rig.frames(0.5f);
  EXPECT_GT(groupOf(first)->alpha, 0.3f);
  rig.frames(0.6f);
  EXPECT_FLOAT_EQ(groupOf(first)->alpha, 1.0f);

  // Through the first: it fades out while the next is announced.
  for (int i = 1; i < 3; ++i) {
    const std::string passed = "Waypoint_0_" + std::to_string(i - 1);
    const std::string next = "Waypoint_0_" + std::to_string(i);
    rig.mission->RemoveLandMark(passed);
    rig.mission->AddLandMark(next, points[i], MissionType::CheckPoint);
    ASSERT_EQ(rig.radar->blips.size(), 2u) << "the passed one still fades";
    rig.frames(0.5f);
    EXPECT_LT(groupOf(rig.blip(passed))->alpha, 0.7f);
    EXPECT_NE(rig.blip(passed)->node()->localPosition(), Vec3(0)) << "still placed while it fades";
    rig.frames(0.6f);
    ASSERT_EQ(rig.radar->blips.size(), 1u);
    EXPECT_EQ(rig.radar->blips.front()->MarkID, next);
  }
  rig.mission->RemoveLandMark("Waypoint_0_2");
  rig.frames(1.1f);
  EXPECT_TRUE(rig.radar->blips.empty());
  EXPECT_EQ(rig.radar->pooledBlips(), pooled) << "every blip went back to the pool";
  std::size_t shown = 0;
  for (const auto& c : rig.disc->children())
    if (c->getComponent<Blip>() && c->activeSelf()) ++shown;
  EXPECT_EQ(shown, 0u);
}

TEST(Radar, AMarkAnnouncedTwiceReplacesTheFirstAndAnUnknownRemovalIsIgnored) {
  RadarRig rig;
  rig.mission->AddLandMark("Cargo", Vec3(100, 0, 0), MissionType::CheckPoint);
  rig.frames(1.1f);
  rig.mission->AddLandMark("Cargo", Vec3(0, 0, 300), MissionType::Deliver);
  ASSERT_EQ(rig.radar->blips.size(), 1u);
  Blip* b = rig.radar->blips.front();
  EXPECT_EQ(b->WorldPosition, Vec3(0, 0, 300));
  EXPECT_EQ(b->node()->find("Icon")->getComponent<Image>()->picture, "ui/star.png");

  rig.mission->RemoveLandMark("Nothing of the sort");
  rig.mission->RemoveLandMark("cargo");
  rig.frames(1.1f);
  ASSERT_EQ(rig.radar->blips.size(), 1u);
  EXPECT_FLOAT_EQ(b->node()->getComponent<CanvasGroup>()->alpha, 1.0f);

  // Announced again while it fades out: it stays and fades back in.
  rig.mission->RemoveLandMark("Cargo");
  rig.frames(0.5f);
  rig.mission->AddLandMark("Cargo", Vec3(0, 0, 400), MissionType::Deliver);
  rig.frames(1.1f);
  ASSERT_EQ(rig.radar->blips.size(), 1u);
  EXPECT_FLOAT_EQ(rig.radar->blips.front()->node()->getComponent<CanvasGroup>()->alpha, 1.0f);
}

TEST(Radar, AScenesOwnLandmarkShowsWhileItIsOn) {
  RadarRig rig;
  Node* mark = rig.engine.createNode("Airfield mark");
  mark->setPosition(Vec3(0, 0, 1500));
  auto* landmark = mark->addComponent<SceneLandmark>();
  landmark->MarkID = "Airfield";
  rig.frames(0.1f);
  ASSERT_NE(rig.blip("Airfield"), nullptr);
  EXPECT_EQ(rig.blip("Airfield")->WorldPosition, Vec3(0, 0, 1500));
  mark->setActive(false);
  rig.frames(1.1f);
  EXPECT_TRUE(rig.radar->blips.empty());
}

TEST(Radar, FindsAMissionSwitchedOnJustAfterItStarted) {
  Engine engine;
  engine.createNode("Plane")->setTag("Player");
  Node* missionNode = engine.createNode("Mission 2");
  auto* mission = missionNode->addComponent<Mission>();
  missionNode->setActive(false);
  Node* prefab = engine.createNode("Blip template");
  prefab->addComponent<Image>();
  prefab->setActive(false);
  Node* panel = engine.createNode("Radar");
  panel->createChild("Disc");
  auto* radar = panel->addComponent<Radar>();
  radar->BlipPrefab = prefab;
  engine.frame(0.0f);
  missionNode->setActive(true);  // the mission manager's start, after the radar's
  engine.frame(kFrame);
  mission->AddLandMark("Waypoint_0_0", Vec3(0, 0, 500), MissionType::CheckPoint);
  ASSERT_EQ(radar->blips.size(), 1u);
}

TEST(Radar, WithoutAMissionItShowsNothingAndStillTurns) {
  Engine engine;
  Node* player = engine.createNode("Plane");
  player->setTag("Player");
  player->setRotation(euler(0, 30, 0));
  Node* panel = engine.createNode("Radar");
  Node* disc = panel->createChild("Disc");
  panel->addComponent<Radar>();
  engine.frame(0.0f);
  engine.frame(kFrame);
  EXPECT_NEAR(angleBetween(disc->localRotation(), euler(0, 0, 30)), 0.0f, 0.05f);
}

TEST(Radar, AFrameWithMarksShownAllocatesNothing) {
  RadarRig rig;
  for (int i = 0; i < 5; ++i)
    rig.mission->AddLandMark("Waypoint_0_" + std::to_string(i), Vec3(100.0f * i, 0, 700), MissionType::CheckPoint);
  rig.frames(1.2f);
  testing::ScopedAllocationCounter counter;
  for (int i = 0; i < 60; ++i) {
    rig.player->setPosition(Vec3(0, 100, 10.0f * i));
    rig.heading(3.0f * i);
    rig.engine.frame(kFrame);
  }
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace wh::testing_player
