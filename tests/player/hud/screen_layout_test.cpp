// The in-flight screen of the Game scene as a player sees it, in landscape
// (1280 x 720) and portrait (720 x 1280): no instrument or control covers
// another or the aircraft in the chase view, for every hangar aircraft; free
// flight shows speed, altitude and an empty radar; and every aircraft has its
// chase, orbit and cockpit views on the C key.
#include "player/player_rig.h"

#include "common/ScreenBox.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "player/cameras/CameraFollow.h"
#include "player/cameras/ChangeCamera.h"
#include "player/hud/Radar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace wh::testing_player {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

using Box = wh::testing::ScreenBox;
using wh::testing::addRects;

// The aircraft's screen rectangle: every mesh of its model, each a unit primitive scaled by its node.
Box aircraftOnScreen(Engine& engine, const Node& plane, float w, float h) {
  // Stays empty when there is no main camera or no corner lies in front of it; the caller asserts
  // on that, so the overlap checks never run against a missing aircraft.
  Box box{"aircraft"};
  const Camera* cam = Camera::main(engine);
  if (!cam) return box;
  std::vector<MeshRenderer*> meshes = plane.getComponentsInChildren<MeshRenderer>();
  for (MeshRenderer* m : meshes)
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i pick the sign on x, y and z, so 0 to 7 visits the eight corners of
      // a unit cube; i = 5 gives (0.5, -0.5, 0.5). The box therefore encloses a rounder primitive
      // with some room to spare.
      const Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
      const Vec3 v = cam->worldToViewportPoint(m->node()->transformPoint(corner), w / h);
      // Corners at or behind the camera would project to mirrored or huge positions and blow the
      // box up, so they are left out. Viewport fractions become pixels here: x = 0.5 on a 1280
      // wide screen is 640.
      if (v.z > 0.3f) box.add(v.x * w, v.y * h);
    }
  return box;
}

// A node by path, switched on or not.
Node* at(Engine& e, const std::string& path) { return e.activeScene().find(path); }

// One running Game scene at a given screen size. `player` points into the scene held by `engine`,
// so it is valid only as long as this object, and it is null when the scene did not load: each
// test asserts on it first.
struct Screenful {
  Screenful(int plane, int w, int h) : width(w), height(h) {
    // Both systems get the same size, and before the scene opens, so that nothing in it starts
    // with another orientation.
    engine.system<Screen>().width = w;
    engine.system<Screen>().height = h;
    engine.system<CanvasSystem>().setScreenSize(w, h);
    player = openGameScene(engine, plane);
    // Half a second of game time, for the camera and the instruments to settle before anything is
    // measured.
    for (int i = 0; i < 30; ++i) engine.frame(kFrame);
  }
  Engine engine;
  int width, height;
  Node* player = nullptr;
};

TEST(InFlightScreen, InstrumentsAndControlsCoverNeitherEachOtherNorTheAircraft) {
  const char* hud[] = {"HUD Screen/Radar", "HUD Screen/Zoom", "HUD Screen/Instruments", "HUD Screen/Stall light",
                       "HUD Screen/Objective", "HUD Screen/View", "HUD Screen/DropButton"};
  const char* controls[] = {"Flight Controls/Joystick pad", "Flight Controls/Throttle", "Flight Controls/Brakes",
                            "Flight Controls/Gear", "Game UI/HUD/Pause"};
  struct Orientation {
    const char* name;
    int w, h;
  };
  for (const Orientation o : {Orientation{"landscape", 1280, 720}, Orientation{"portrait", 720, 1280}}) {
    for (int plane = 0; plane < 5; ++plane) {
      SCOPED_TRACE(std::string(o.name) + ", aircraft " + std::to_string(plane));
      // A fresh engine for each case, so the nodes switched on below do not carry over to the next
      // aircraft.
      Screenful s(plane, o.w, o.h);
      ASSERT_NE(s.player, nullptr);
      // Shown in missions and moments the free flight does not have: check them too.
      for (const char* path : {"HUD Screen/Objective", "HUD Screen/Stall light/Light", "Flight Controls/Gear",
                               "Flight Controls/Brakes"})
        at(s.engine, path)->setActive(true);
      // Only the layout is run, not a whole frame: the newly shown nodes need their rectangles,
      // while a frame would let the stall warning switch its light off again.
      s.engine.system<CanvasSystem>().layout();

      std::vector<Box> boxes;
      // The path is both the key for the lookup below and the name printed on failure.
      for (const char* path : hud) boxes.push_back({path});
      for (const char* path : controls) boxes.push_back({path});
      for (Box& b : boxes) {
        Node* n = at(s.engine, b.name);
        ASSERT_NE(n, nullptr) << b.name;
        addRects(*n, b);
        // An instrument without any rectangle could pass the overlap checks without having been
        // tested.
        EXPECT_FALSE(b.empty()) << b;
        EXPECT_TRUE(b.inside(static_cast<float>(o.w), static_cast<float>(o.h))) << b << " leaves the screen";
      }
      // Starting j at i + 1 compares each pair once and no box with itself: 12 boxes make 66
      // pairs.
      for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
          EXPECT_FALSE(boxes[i].overlaps(boxes[j])) << boxes[i] << " covers " << boxes[j];

      const Box aircraft = aircraftOnScreen(s.engine, *s.player, static_cast<float>(o.w), static_cast<float>(o.h));
      ASSERT_FALSE(aircraft.empty());
      for (const Box& b : boxes) EXPECT_FALSE(b.overlaps(aircraft)) << b << " covers the " << aircraft;
    }
  }
}

TEST(InFlightScreen, FreeFlightShowsSpeedAltitudeAndAnEmptyRadar) {
  Screenful s(0, 1280, 720);
  ASSERT_NE(s.player, nullptr);
  auto text = [&](const char* path) { return at(s.engine, path)->getComponent<Text>()->text; };
  EXPECT_EQ(text("HUD Screen/Instruments/Speed"), "000 kn") << "standing on the runway";
  // The altitude reads as height above y = 0, not above the runway, rounded to the nearest metre:
  // 13.6 shows as "+14 m".
  const int metres = static_cast<int>(std::lround(s.player->position().y));
  EXPECT_EQ(text("HUD Screen/Instruments/Altitude"), "+" + std::to_string(metres) + " m");
  auto* radar = at(s.engine, "HUD Screen/Radar")->getComponent<Radar>();
  EXPECT_TRUE(radar->blips.empty());
  EXPECT_EQ(text("HUD Screen/Zoom/Label"), "x1");
  // The radar turns about z by the aircraft's yaw. Comparing rotations rather than angles avoids a
  // false difference between 359.9 and 0 degrees.
  EXPECT_NEAR(angleBetween(radar->rotator->localRotation(), euler(0, 0, s.player->eulerAngles().y)), 0.0f, 0.1f);
  EXPECT_FALSE(at(s.engine, "HUD Screen/Objective")->activeSelf()) << "no objective in free flight";
  EXPECT_FALSE(at(s.engine, "HUD Screen/Stall light/Light")->activeSelf());
}

TEST(InFlightScreen, EveryHangarAircraftHasChaseOrbitAndCockpitViewsOnTheCKey) {
  for (int plane = 0; plane < 5; ++plane) {
    SCOPED_TRACE("aircraft " + std::to_string(plane));
    Screenful s(plane, 1280, 720);
    ASSERT_NE(s.player, nullptr);
    Node* camera = s.engine.find("Main Camera");
    auto* views = camera->getComponent<ChangeCamera>();
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(Camera::main(s.engine)->node(), camera);
    // Indexed by the numeric value of the view, so the order must stay chase, orbit, cockpit.
    const Node* points[] = {s.player->find("Chase_fixedcamera_"), at(s.engine, "Game cameras/Orbit rig/Orbit point"),
                            s.player->find("Cockpit_camera_")};
    for (const Node* p : points) ASSERT_NE(p, nullptr);
    // Four steps for three views: the last one checks that C leads from the cockpit back to the
    // chase view.
    for (int step = 0; step < 4; ++step) {
      const int view = step % 3;
      EXPECT_EQ(static_cast<int>(views->view()), view);
      EXPECT_LT(glm::distance(camera->position(), points[view]->position()), 0.05f) << "view " << view;
      // Chase and cockpit must look within 60 degrees of the nose (cosine 0.5); the orbit view may
      // look almost anywhere.
      EXPECT_GT(dot(camera->forward(), s.player->forward()), view == 1 ? -1.0f : 0.5f) << "looks the aircraft's way";
      // C is down for one frame and up for the next, so each pass is a new press and the camera
      // has two frames to reach its next point.
      s.engine.input().beginFrame();
      s.engine.input().setKey("c", true);
      s.engine.frame(kFrame);
      s.engine.input().beginFrame();
      s.engine.input().setKey("c", false);
      s.engine.frame(kFrame);
    }
  }
}

TEST(InFlightScreen, TheViewButtonCyclesTheViewsAndADragOnTheOpenScreenSwingsTheCamera) {
  Screenful s(0, 1280, 720);
  ASSERT_NE(s.player, nullptr);
  UiTestDriver ui(s.engine);
  Node* camera = s.engine.find("Main Camera");
  auto* views = camera->getComponent<ChangeCamera>();
  ASSERT_TRUE(ui.click("HUD Screen/View"));
  EXPECT_EQ(views->view(), CameraView::orbit);
  ASSERT_TRUE(ui.click("HUD Screen/View"));
  EXPECT_EQ(views->view(), CameraView::cockpit);
  // The third click also restores the chase view, which the drag below starts from.
  ASSERT_TRUE(ui.click("HUD Screen/View"));
  EXPECT_EQ(views->view(), CameraView::chase);

  ui.frame();
  const Vec3 ahead = camera->forward();
  const Vec2 centre(640, 360);
  ui.moveTo(centre);
  ui.press(centre);
  ui.moveTo(centre + Vec2(20, 0));  // past the drag threshold: the drag begins here
  auto* follow = camera->getComponent<CameraFollow>();
  ASSERT_TRUE(follow->_dragging);
  // Distances count from where the drag was recognised, not from the first press, so the 20 pixels
  // spent on the threshold do not distort the angle.
  const Vec2 start = follow->_startPos;
  for (int i = 1; i <= 6; ++i) ui.moveTo(start + Vec2(30.0f * i, 0));  // a quarter of the height: yaw 90
  ui.frame();
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; hence
  // the clamp. The angle has no sign, so a swing to either side passes.
  EXPECT_NEAR(std::acos(std::clamp(dot(camera->forward(), ahead), -1.0f, 1.0f)) * kRad2Deg, 90.0f, 2.0f);
  // Released where the last move ended, so the release itself adds no further swing.
  ui.release(start + Vec2(180, 0));
  ui.frame();
  // A cosine of 0.99 allows about 8 degrees off the direction held before the drag.
  EXPECT_GT(dot(camera->forward(), ahead), 0.99f) << "looks at the aircraft again";
}

}  // namespace
}  // namespace wh::testing_player
