// The game cameras on their own: the chase camera following its pivot and
// swung by a drag, the view switch, the cockpit look-around springing back,
// the touch layer over a follow rig, the orbit rig, the menu's flick panel
// (the same turn at 30 and 120 frames per second) and the menu's cockpit
// switch.
#include "player/player_rig.h"

#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "game/menus/PlaneSelector.h"
#include "player/cameras/CameraFollow.h"
#include "player/cameras/CameraTouch.h"
#include "player/cameras/CameraTouchPanel.h"
#include "player/cameras/ChangeCamera.h"
#include "player/cameras/CockpitCamera.h"
#include "player/cameras/OrbitCamera.h"
#include "player/cameras/OrbitCockpitCamera.h"

#include <gtest/gtest.h>

namespace wh::testing_player {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Only the kind and the movement are filled in. The tests hand the event straight to a component,
// without the pointer routing.
PointerEvent pointer(PointerEventKind kind, Vec2 delta = Vec2(0)) {
  PointerEvent e;
  e.kind = kind;
  e.delta = delta;
  return e;
}

// Compares by component. For unit vectors the tolerance of 0.002 allows an error of roughly 0.1°.
void expectDirection(const Vec3& got, const Vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 2e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 2e-3f) << what;
  EXPECT_NEAR(got.z, want.z, 2e-3f) << what;
}

TEST(CameraFollow, FollowsThePivotLookingAtTheTargetAndSwingsWithADrag) {
  struct Case {
    const char* what;
    Vec2 drag;  // px from where it began; the screen is 720 px high
    Vec3 forward;
  };
  // Sine and cosine of 45°, the forward vector's parts at that pitch.
  const float h = 0.70710678f;
  // The drag scales with half the screen height: 360 px sideways is 180° of yaw, so 180 px gives
  // 90°. Vertically 90 px gives 45°, and 360 px would give 180° but stops at 90°.
  const Case cases[] = {
      {"half the screen height right: looks backwards", {360, 0}, {0, 0, -1}},
      {"a quarter right: yaw 90", {180, 0}, {1, 0, 0}},
      {"a quarter left: yaw -90", {-180, 0}, {-1, 0, 0}},
      {"beyond half the height: still 180", {900, 0}, {0, 0, -1}},
      {"an eighth up: pitch 45, nose up", {0, 90}, {0, h, h}},
      {"a quarter up: pitch 90", {0, 180}, {0, 1, 0}},
      {"half up: pitch held at 90", {0, 360}, {0, 1, 0}},
      {"no movement", {0, 0}, {0, 0, 1}},
  };
  // Each case gets its own engine, so no drag or camera state carries over to the next.
  for (const Case& c : cases) {
    Engine engine;
    // Must be set before the first frame, where the camera derives its largest displacement from
    // it: 720 / 2 = 360 px.
    engine.system<Screen>().height = 720;
    Node* target = engine.createNode("Plane");
    Node* pivot = target->createChild("Chase_fixedcamera_");
    // Straight behind the target with no height offset, so the undisturbed view is exactly along
    // +z.
    pivot->setLocalPosition(Vec3(0, 0, -10));
    auto* cam = engine.createNode("Camera")->addComponent<CameraFollow>();
    cam->Target = target;
    cam->Pivot = pivot;
    engine.frame(0.0f);
    EXPECT_FLOAT_EQ(cam->_maxDisplacement, 360.0f);
    engine.frame(kFrame);
    expectDirection(cam->node()->forward(), Vec3(0, 0, 1), "before the drag");

    // The drag is measured from the mouse position at OnBeginDrag, so the mouse has to be placed
    // first.
    engine.input().setMouse(Vec2(600, 300));
    cam->OnBeginDrag();
    engine.input().setMouse(Vec2(600, 300) + c.drag);
    engine.frame(kFrame);
    expectDirection(cam->node()->forward(), c.forward, c.what);
    // The drag swings only the view; the camera stays on its pivot.
    EXPECT_EQ(cam->node()->position(), Vec3(0, 0, -10));

    cam->OnEndDrag();
    // The pivot is a child and moves along, to (50, 20, -10). One frame must be enough for both
    // the position and the view, so neither may be eased.
    target->setPosition(Vec3(50, 20, 0));
    engine.frame(kFrame);
    EXPECT_EQ(cam->node()->position(), Vec3(50, 20, -10)) << "follows the pivot";
    expectDirection(cam->node()->forward(), Vec3(0, 0, 1), "looks at the target again");
  }
}

// A player aircraft node with the two camera points every hangar aircraft has.
struct ViewRig {
  ViewRig() {
    plane = engine.createNode("Plane");
    // The tests never hand this node to the cameras; they have to pick the player's aircraft
    // themselves, and the tag is what marks it.
    plane->setTag("Player");
    chase = plane->createChild("Chase_fixedcamera_");
    chase->setLocalPosition(Vec3(0, 2.6f, -13));
    cockpit = plane->createChild("Cockpit_camera_");
    cockpit->setLocalPosition(Vec3(0, 0.55f, 0.3f));
    Node* rig = engine.createNode("Orbit rig");
    orbit = rig->addComponent<OrbitCamera>();
    orbitPivot = rig->createChild("Orbit pivot");
    orbitPivot->setLocalPosition(Vec3(-18, 6, 0));
    Node* camNode = engine.createNode("Main Camera");
    follow = camNode->addComponent<CameraFollow>();
    views = camNode->addComponent<ChangeCamera>();
    // Unlike the aircraft's own camera points, the orbit pivot and its rig are wired in by hand.
    views->_orbitPivot = orbitPivot;
    views->_orbitRig = orbit;
  }
  Engine engine;
  Node *plane, *chase, *cockpit, *orbitPivot;
  OrbitCamera* orbit;
  CameraFollow* follow;
  ChangeCamera* views;
};

TEST(ChangeCamera, CyclesChaseOrbitAndCockpitWithTheKeyAndSwitchSwapsOutsideAndIn) {
  ViewRig r;
  r.plane->setPosition(Vec3(100, 40, 200));
  r.plane->setRotation(euler(0, 90, 0));  // heading east
  r.engine.frame(0.0f);
  r.engine.frame(kFrame);
  EXPECT_EQ(r.views->view(), CameraView::chase);
  EXPECT_EQ(r.follow->Target, r.plane);
  EXPECT_EQ(r.follow->Pivot, r.chase);
  EXPECT_NEAR(glm::distance(r.follow->node()->position(), r.chase->position()), 0.0f, 1e-3f);

  struct Step {
    CameraView view;
    Node* pivot;
  };
  // Starts with orbit because the chase view is already active, and ends with chase to show that
  // the cycle wraps round.
  const Step steps[] = {{CameraView::orbit, r.orbitPivot}, {CameraView::cockpit, r.cockpit}, {CameraView::chase, r.chase}};
  for (const Step& s : steps) {
    // Opens a new input frame before the key changes, so the press counts as a fresh one. The key
    // is released again in a frame of its own, which must not advance the view a second time.
    r.engine.input().beginFrame();
    r.engine.input().setKey("c", true);
    r.engine.frame(kFrame);
    r.engine.input().beginFrame();
    r.engine.input().setKey("c", false);
    r.engine.frame(kFrame);
    EXPECT_EQ(r.views->view(), s.view);
    EXPECT_EQ(r.follow->Pivot, s.pivot);
    EXPECT_NEAR(glm::distance(r.follow->node()->position(), s.pivot->position()), 0.0f, 1e-3f);
  }
  // The orbit rig keeps the aircraft's position, not its heading.
  EXPECT_NEAR(glm::distance(r.orbit->node()->position(), r.plane->position()), 0.0f, 1e-3f);
  // The aircraft still has its 90° heading, so an unrotated rig shows that the heading was not
  // copied.
  EXPECT_NEAR(angleBetween(r.orbit->node()->rotation(), Quat(1, 0, 0, 0)), 0.0f, 1e-3f);

  // Cockpit view looks ahead along the aircraft's nose.
  r.views->Switch();
  // Switch goes from the chase view straight to the cockpit, past the orbit view that the key
  // would have chosen next.
  EXPECT_TRUE(r.views->_interiorActive);
  r.engine.frame(kFrame);
  // A yaw of 90° turns +z into +x, which is where the nose points.
  expectDirection(r.follow->node()->forward(), Vec3(1, 0, 0), "cockpit looks east");
  r.views->Switch();
  EXPECT_FALSE(r.views->_interiorActive);
  EXPECT_EQ(r.follow->Pivot, r.chase);
}

TEST(ChangeCamera, AnAircraftWithoutCameraPointsKeepsAChaseView) {
  Engine engine;
  Node* plane = engine.createNode("Glider");
  plane->setTag("Player");
  auto* follow = engine.createNode("Main Camera")->addComponent<CameraFollow>();
  auto* views = follow->node()->addComponent<ChangeCamera>();
  LogCapture log;
  engine.frame(0.0f);
  engine.frame(kFrame);
  ASSERT_NE(follow->Pivot, nullptr);
  // The aircraft sits unrotated at the origin, so this world position is also the offset of the
  // substitute chase point: 3.5 up and 14 behind.
  EXPECT_NEAR(glm::distance(follow->node()->position(), Vec3(0, 3.5f, -14)), 0.0f, 1e-3f);
  EXPECT_TRUE(log.contains("Glider has no Cockpit_camera_ point"));
  views->Cycle();
  engine.frame(kFrame);
  // No orbit pivot or rig was set here, so one step from chase skips orbit and lands on the
  // cockpit view.
  EXPECT_EQ(views->view(), CameraView::cockpit);
  // The view's name changes but the camera does not move: the missing cockpit point falls back to
  // the chase point.
  EXPECT_NEAR(glm::distance(follow->node()->position(), Vec3(0, 3.5f, -14)), 0.0f, 1e-3f);
}

TEST(OrbitCockpitCamera, LooksAroundWithADragAndSwingsBackAt360DegreesPerSecond) {
  Engine engine;
  engine.system<Screen>().height = 720;
  Node* plane = engine.createNode("Plane");
  Node* cam = plane->createChild("Cockpit camera");
  // A tilted rest pose, so that swinging back to it can be told from swinging back to no rotation
  // at all.
  cam->setLocalRotation(euler(5, 0, 0));
  auto* look = cam->addComponent<OrbitCockpitCamera>();
  engine.frame(0.0f);
  const Quat rest = cam->localRotation();

  engine.input().setMouse(Vec2(640, 360));
  look->OnBeginDrag();
  engine.input().setMouse(Vec2(640 + 180, 360));  // a quarter of the height: 89.5°
  look->OnDrag();
  // With the yaw on the right it is applied in the camera's own frame, about its tilted up axis
  // rather than the aircraft's.
  EXPECT_NEAR(angleBetween(cam->localRotation(), rest * euler(0, 89.5f, 0)), 0.0f, 0.05f);
  engine.frame(kFrame);
  EXPECT_NEAR(angleBetween(cam->localRotation(), rest), 89.5f, 0.05f) << "held while dragging";

  look->OnEndDrag();
  engine.frame(kFrame);
  // 360° per second over 1/60 s is 6°, so 83.5° is left.
  EXPECT_NEAR(angleBetween(cam->localRotation(), rest), 89.5f - 6.0f, 0.05f) << "6° in a 60th of a second";
  // 83.5° at 6° a frame takes 14 frames. The fifteenth shows that the swing stops at rest and does
  // not overshoot.
  for (int i = 0; i < 15; ++i) engine.frame(kFrame);
  EXPECT_NEAR(angleBetween(cam->localRotation(), rest), 0.0f, 0.05f);

  // A drag while the camera is switched off does nothing.
  plane->setActive(false);
  engine.input().setMouse(Vec2(0, 0));
  look->OnBeginDrag();
  look->OnDrag();
  plane->setActive(true);
  EXPECT_NEAR(angleBetween(cam->localRotation(), rest), 0.0f, 0.05f);
}

TEST(CameraTouch, TurnsTheRigWhileTheFingerMovesAndHandsItBackASecondAfterRelease) {
  Engine engine;
  Node* plane = engine.createNode("Plane");
  Node* camNode = engine.createNode("Camera");
  auto* rig = camNode->addComponent<FollowCamera>();
  rig->target = plane;
  auto* touch = engine.createNode("Touch area")->addComponent<CameraTouch>();
  touch->CamTarget = rig;
  engine.frame(0.0f);
  engine.frame(kFrame);

  touch->onPointerEvent(pointer(PointerEventKind::Down));
  // The rig is disabled while touched, since it would otherwise steer the camera back and undo the
  // turn.
  EXPECT_FALSE(rig->enabled());
  const Quat before = camNode->rotation();
  touch->onPointerEvent(pointer(PointerEventKind::Drag, Vec2(12, 0)));
  engine.frame(kFrame);
  const float turned = angleBetween(camNode->rotation(), before);
  EXPECT_GT(turned, 0.0f) << "the finger moved";
  // A finger held still: the turn stops at once.
  engine.frame(kFrame);
  // Taken after one frame without a drag event; from here on the view must not drift while the
  // finger rests.
  const Quat held = camNode->rotation();
  for (int i = 0; i < 30; ++i) engine.frame(kFrame);
  EXPECT_NEAR(angleBetween(camNode->rotation(), held), 0.0f, 1e-3f);

  // Released: the rig comes back after a second of real time, even while paused.
  touch->onPointerEvent(pointer(PointerEventKind::Up));
  // With the time scale at zero, a countdown on game time would never end.
  engine.time().timeScale = 0.0f;
  for (int i = 0; i < 30; ++i) engine.frame(kFrame);
  EXPECT_FALSE(rig->enabled());
  // A touch again within that second keeps it off.
  touch->onPointerEvent(pointer(PointerEventKind::Down));
  touch->onPointerEvent(pointer(PointerEventKind::Up));
  // 45 frames are 0.75 s after the second release but 1.25 s after the first. A countdown left
  // over from the first release would have switched the rig on by now.
  for (int i = 0; i < 45; ++i) engine.frame(kFrame);
  EXPECT_FALSE(rig->enabled()) << "0.75 s after the second release";
  // 65 frames in all, about 1.08 s after the second release.
  for (int i = 0; i < 20; ++i) engine.frame(kFrame);
  EXPECT_TRUE(rig->enabled());
  engine.time().timeScale = 1.0f;
}

TEST(CameraTouch, DoesNotTipTheRigBeyondAboutSixtyDegrees) {
  Engine engine;
  auto* rig = engine.createNode("Camera")->addComponent<FollowCamera>();
  auto* touch = engine.createNode("Touch area")->addComponent<CameraTouch>();
  touch->CamTarget = rig;
  engine.frame(0.0f);
  touch->onPointerEvent(pointer(PointerEventKind::Down));
  // Keeps dragging one way for two seconds, so that the limit and not the length of the drag
  // decides the final tilt.
  for (int i = 0; i < 120; ++i) {
    touch->onPointerEvent(pointer(PointerEventKind::Drag, Vec2(0, -30)));
    engine.frame(kFrame);
  }
  // The angle between the camera's up and the world's up. The clamp is needed because rounding can
  // push the dot product just past 1, where acos gives NaN.
  const float tilt = std::acos(std::clamp(dot(rig->node()->up(), kVecUp), -1.0f, 1.0f)) * kRad2Deg;
  // Without a lower bound the test would also pass if the drags were ignored.
  EXPECT_GT(tilt, 30.0f) << "it did pitch";
  EXPECT_LT(tilt, 65.0f);
}

// One flick: the finger moves 150 px in 0.25 s, then lifts; the models spin on.
float flickTurn(int framesPerSecond) {
  Engine engine;
  Node* model = engine.createNode("Model");
  auto* panel = engine.createNode("Panel")->addComponent<CameraTouchPanel>();
  panel->Targets = {model};
  engine.frame(0.0f);
  const float dt = 1.0f / static_cast<float>(framesPerSecond);
  panel->onPointerEvent(pointer(PointerEventKind::Down));
  // Integer division: 7 frames at 30 per second, 15 at 60 and 30 at 120. At 30 the finger
  // therefore moves for slightly less than a quarter second.
  const int moving = framesPerSecond / 4;
  for (int i = 0; i < moving; ++i) {
    // Splits the 150 px evenly, about 21.4 px a frame at 30 per second and 5 px at 120, so the
    // total is the same at each rate.
    panel->onPointerEvent(pointer(PointerEventKind::Drag, Vec2(150.0f / static_cast<float>(moving), 0)));
    engine.frame(dt);
  }
  panel->onPointerEvent(pointer(PointerEventKind::Up));
  // Four seconds at either rate for the spin to run down.
  for (int i = 0; i < framesPerSecond * 4; ++i) engine.frame(dt);
  const Vec3 f = model->forward();
  // The yaw comes back within ±180°, so the comparison holds only while a flick turns the model by
  // less than half a turn.
  return std::atan2(f.x, f.z) * kRad2Deg;
}

TEST(CameraTouchPanel, AFlickTurnsTheModelsAsFarAt30As120FramesPerSecond) {
  const float at30 = flickTurn(30), at60 = flickTurn(60), at120 = flickTurn(120);
  // Makes sure there was a spin at all: the relative tolerances below would also accept three
  // turns of zero.
  EXPECT_GT(at60, 60.0f);
  EXPECT_NEAR(at30, at120, 0.03f * at120);
  EXPECT_NEAR(at60, at120, 0.03f * at120);
}

TEST(CameraTouchPanel, TheSpinHalvesInAboutThirtyFourFramesAndTouchEventsAreRaised) {
  Engine engine;
  auto* panel = engine.createNode("Panel")->addComponent<CameraTouchPanel>();
  int touched = 0, released = 0;
  panel->OnTouch.add([&] { ++touched; });
  panel->OnRelease.add([&] { ++released; });
  engine.frame(0.0f);
  panel->onPointerEvent(pointer(PointerEventKind::Down));
  panel->onPointerEvent(pointer(PointerEventKind::Drag, Vec2(100, 0)));
  panel->onPointerEvent(pointer(PointerEventKind::Up));
  EXPECT_EQ(touched, 1);
  EXPECT_EQ(released, 1);
  const float start = panel->force.x;
  for (int i = 0; i < 34; ++i) engine.frame(kFrame);
  // Half after 34 frames means a loss of about 2% a frame, as 0.98 to the power 34 is about 0.50.
  // Dividing by the starting value keeps the check independent of how strongly a drag pushes.
  EXPECT_NEAR(panel->force.x / start, 0.5f, 0.02f);
}

TEST(OrbitCamera, TakesThePlayersPositionButNotItsRotation) {
  Engine engine;
  Node* plane = engine.createNode("Plane");
  plane->setTag("Player");
  auto* orbit = engine.createNode("Orbit rig")->addComponent<OrbitCamera>();
  engine.frame(0.0f);
  plane->setPosition(Vec3(10, 20, 30));
  plane->setRotation(euler(10, 70, 20));
  engine.frame(kFrame);
  EXPECT_EQ(orbit->Target, plane);
  // Compared exactly after a single frame, so the rig has to copy the position and not ease
  // towards it.
  EXPECT_EQ(orbit->node()->position(), Vec3(10, 20, 30));
  EXPECT_NEAR(angleBetween(orbit->node()->rotation(), Quat(1, 0, 0, 0)), 0.0f, 1e-4f);
}

TEST(CockpitCamera, SwapsTheExteriorAndTheCockpitOfTheCurrentAircraft) {
  Engine engine;
  auto* selector = engine.createNode("Plane selector")->addComponent<PlaneSelector>();
  Node* models[2] = {engine.createNode("Model 0"), engine.createNode("Model 1")};
  // The aircraft number indexes this list and the cockpits alike, so both must keep the same
  // order.
  selector->_planes = {models[0], models[1]};
  Node* cockpits[2] = {engine.createNode("Cockpit 0"), engine.createNode("Cockpit 1")};
  // The cockpits start hidden, which matches the exterior view the first switch leaves.
  for (Node* c : cockpits) c->setActive(false);
  Node* exterior = engine.createNode("Exterior camera");
  auto* sw = engine.createNode("Switch")->addComponent<CockpitCamera>();
  sw->_cockpits = {cockpits[0], cockpits[1]};
  sw->_exteriorCamera = exterior;
  sw->_planeSelector = selector;
  GameManager::CurrentPlane(1);
  sw->SwitchCamera();
  EXPECT_FALSE(exterior->activeSelf());
  EXPECT_FALSE(models[1]->activeSelf());
  EXPECT_TRUE(cockpits[1]->activeSelf());
  EXPECT_TRUE(models[0]->activeSelf()) << "another aircraft's nodes are left alone";
  sw->SwitchCamera();
  EXPECT_TRUE(exterior->activeSelf());
  EXPECT_TRUE(models[1]->activeSelf());
  EXPECT_FALSE(cockpits[1]->activeSelf());

  // An aircraft without a cockpit: one line, and the exterior view stays.
  LogCapture log;
  // Beyond the two entries of both lists, so there is nothing to switch to.
  GameManager::CurrentPlane(4);
  sw->SwitchCamera();
  sw->SwitchCamera();
  EXPECT_TRUE(exterior->activeSelf());
  // Two attempts but one error: the repeat must stay quiet.
  EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log.contains("no cockpit or model for aircraft 4"));
  // The current aircraft is static state that outlives this engine, so it is put back to 0 for the
  // tests that follow.
  GameManager::CurrentPlane(0);
}

}  // namespace
}  // namespace wh::testing_player
