// The screen cursor and its rotated picture: behind-camera rule, the
// flight-path marker, the picture's turn and its layout.
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/UiDrawList.h"
#include "flight/expect_vec.h"
#include "flight/instruments/GSCursorAux.h"
#include "flight/instruments/RotatableGUITexture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

using testing_flight::expectNear;

// The cursor tests share this scene: a camera, a pivot 100 units along +Z, a marker node and a
// cursor component wired to both. Each case builds a new scene, changes the pivot or the cursor,
// advances the engine and compares the marker's local position with what viewportOf gives. A new
// scene per case keeps one case's pose or velocity out of the next.
struct CursorScene {
  Engine engine;
  Camera* cam = nullptr;
  Node* pivot = nullptr;
  Node* marker = nullptr;
  GSCursorAux* cursor = nullptr;
  CursorScene() {
    engine.system<PhysicsWorld>();
    Node* c = engine.createNode("Camera");
    cam = c->addComponent<Camera>();
    pivot = engine.createNode("Plane");
    pivot->setPosition(Vec3(0, 0, 100));
    marker = engine.createNode("Marker");
    Node* n = engine.createNode("Cursor");
    cursor = n->addComponent<GSCursorAux>();
    cursor->pivotGameobject = pivot;
    cursor->targetGUITexture = marker;
  }
  // Projects with the same camera and the engine's own screen aspect, so a comparison against it
  // tests which world point is marked, not the projection itself.
  Vec3 viewportOf(const Vec3& world) { return cam->worldToViewportPoint(world, engine.system<Screen>().aspect()); }
};

TEST(Cursor, Angle2DCoversEveryQuadrantAndTheAxes) {
  struct Case {
    float x, y, degrees;
  };
  // The range runs from -90 up to 225 here, not -180 to 180: (-1, -1) reads 225 rather than -135.
  // With x at 0, only a positive y gives 90; the zero vector falls in with the negative side and
  // reads -90.
  const Case cases[] = {{0, 1, 90}, {0, 0, -90}, {0, -1, -90}, {-1, 0, 180}, {1, 1, 45}, {-1, -1, 225}, {1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_NEAR(GSCursorAux::angle2D(c.x, c.y), c.degrees, 1e-4f);
  }
}

TEST(Cursor, MarksThePivotAndJumpsOffScreenBehindTheCamera) {
  struct Case {
    float pivotZ;
    bool renderBack;
    bool offScreen;
  };
  const Case cases[] = {{100, false, false}, {-100, false, true}, {-100, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pivotZ);
    CursorScene s;
    s.pivot->setPosition(Vec3(10, 5, c.pivotZ));
    s.cursor->renderBack = c.renderBack;
    s.engine.stepFixed(1);
    if (c.offScreen) {
      // Viewport coordinates span 0 to 1 across the screen, so 10 on both axes is far outside it.
      EXPECT_EQ(s.marker->localPosition().x, 10.0f);
      EXPECT_EQ(s.marker->localPosition().y, 10.0f);
    } else {
      expectNear(s.marker->localPosition(), s.viewportOf(s.pivot->position()), 1e-5f);
    }
    // This check does not lean on viewportOf: a pivot at (10, 5) in front of the camera has to
    // land beyond the 0.5 centre on both axes.
    if (c.pivotZ > 0) {
      EXPECT_GT(s.marker->localPosition().x, 0.5f);  // right of and above the centre
      EXPECT_GT(s.marker->localPosition().y, 0.5f);
    }
  }
}

TEST(Cursor, FlightPathMarkerFollowsTheVelocityOrTheNoseWhenSlow) {
  struct Case {
    Vec3 velocity;
    Vec3 markedDirection;
  };
  // The nose points along +X; the marker sits 20 units ahead along what it shows.
  const Case cases[] = {{Vec3(0, 30, 40), Vec3(0, 0.6f, 0.8f)}, {Vec3(0, 0.1f, 0.1f), Vec3(1, 0, 0)}};
  // The first velocity has length 50, so its direction is (0, 30, 40) / 50 = (0, 0.6, 0.8). The
  // second is only about 0.14 long, which counts as slow, and the nose direction is used instead.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.velocity.y);
    CursorScene s;
    s.pivot->setEulerAngles(Vec3(0, 90, 0));
    auto* body = s.pivot->addComponent<Rigidbody>();
    body->useGravity = false;
    body->isKinematic = false;
    s.cursor->cursorMode = GSCursorAux::TCursorMode::deltaVelocity;
    s.cursor->velocityDistance = 20.0f;
    s.engine.frame(0.0f);
    // The velocity is set after the frame and fixedUpdate is called directly, so no physics step
    // comes between setting it and reading it.
    body->setVelocity(c.velocity);
    s.cursor->fixedUpdate();
    expectNear(s.marker->localPosition(), s.viewportOf(s.pivot->position() + c.markedDirection * 20.0f), 1e-4f);
  }
}

TEST(Cursor, RotatablePictureTurnsWithThePivotsUpAxis) {
  struct Case {
    GSCursorAux::TRotationMode mode;
    float pivotRoll;  ///< degrees about the pivot's forward axis
    bool turns;       ///< a quarter turn towards the side the pivot's up points to on screen
  };
  const Case cases[] = {
      {GSCursorAux::TRotationMode::worldUp, 90, false},
      {GSCursorAux::TRotationMode::pivotUp, 0, false},
      {GSCursorAux::TRotationMode::pivotUp, 90, true},
      {GSCursorAux::TRotationMode::pivotUp, -90, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pivotRoll);
    CursorScene s;
    s.pivot->setEulerAngles(Vec3(0, 0, c.pivotRoll));
    auto* picture = s.engine.createNode("Picture")->addComponent<RotatableGUITexture>();
    s.cursor->targetRotatableGUITexture = picture;
    s.cursor->rotationMode = c.mode;
    s.cursor->angleCalculatorDeltaElementUpDistance = 10.0f;
    s.engine.stepFixed(1);
    // Up on screen reads 0°; up pointing to screen right (+X) reads 90°, to the left −90°.
    const float expected = c.turns ? 90.0f * sign(s.pivot->up().x) : 0.0f;
    // The expected sign is read from the pivot's real up axis, so the test does not fix which way
    // a positive roll turns. That only works if up lies fully along X, hence the hard stop.
    if (c.turns) {
      ASSERT_NEAR(std::fabs(s.pivot->up().x), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(picture->angle, expected, 0.01f);
    expectNear(picture->node()->localPosition(), s.viewportOf(s.pivot->position()), 1e-5f);
  }
}

TEST(RotatablePicture, LaysOutFromItsViewportPositionAndDoublesItsColour) {
  Engine engine;
  Node* n = engine.createNode("Picture");
  n->setLocalPosition(Vec3(0.5f, 0.25f, 2.7f));
  auto* picture = n->addComponent<RotatableGUITexture>();
  picture->pixelInset = Vec4(-64, -64, 128, 128);
  picture->angle = 30.0f;
  engine.frame(0.0f);
  const GuiTextureDraw d = picture->draw(1280, 720);
  // Viewport y counts from the bottom and the rect from the top: 0.25 becomes 720 * 0.75 = 540.
  // The inset's -64 lowers the bottom edge to 604, and taking off the height of 128 gives a top of
  // 476.
  EXPECT_EQ(d.rect, Vec4(640 - 64, 720 * 0.75f + 64 - 128, 128, 128));
  EXPECT_EQ(d.pivot, Vec2(640, 540));
  EXPECT_EQ(d.color, Vec4(1));
  // The depth is the node's z of 2.7 without its fraction.
  EXPECT_EQ(d.depth, 2);
  EXPECT_EQ(d.angle, 30.0f);
  // With autoRefresh off, moving the node no longer changes the layout; draw answers the rect
  // worked out before.
  picture->autoRefresh = false;
  n->setLocalPosition(Vec3(0, 0, 0));
  EXPECT_EQ(picture->draw(1280, 720).rect, d.rect);
}

TEST(RotatablePicture, AddsItsTurnedQuadToTheScreensDrawListWhileEnabled) {
  Engine engine;
  Node* n = engine.createNode("Picture");
  n->setLocalPosition(Vec3(0.5f, 0.5f, 0));
  auto* picture = n->addComponent<RotatableGUITexture>();
  picture->pixelInset = Vec4(-100, -50, 200, 100);
  picture->angle = 90.0f;
  picture->color = Vec4(0.5f, 0.25f, 1.0f, 0.5f);  // doubled: blue past 1 is held at 1
  engine.frame(0.0f);
  UiDrawList list;
  CanvasSystem& canvas = engine.system<CanvasSystem>();
  canvas.buildDrawList(1280, 720, list);
  ASSERT_EQ(list.size(), 1u);
  const UiPrimitive& q = list.items()[0];
  ASSERT_TRUE(q.hasCorners);
  EXPECT_EQ(q.picture, nullptr);
  // The 200 × 100 px rect about (640, 360) turned a quarter clockwise on screen:
  // its top-left corner goes to the upper right, and it stands 100 wide, 200 high.
  const float x[4] = {690, 690, 590, 590}, y[4] = {260, 460, 460, 260};
  // Corners go round from the top left. Unturned, that one is at (540, 310), or (-100, -50) from
  // the centre; the turn makes it (50, -100), which is (690, 260).
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(q.cx[i], x[i], 1e-3f) << "corner " << i;
    EXPECT_NEAR(q.cy[i], y[i], 1e-3f) << "corner " << i;
  }
  EXPECT_FLOAT_EQ(q.color.r, 1.0f);
  EXPECT_FLOAT_EQ(q.color.g, 0.5f);
  EXPECT_FLOAT_EQ(q.color.b, 1.0f);
  EXPECT_FLOAT_EQ(q.color.a, 1.0f);
  picture->setEnabled(false);
  // The list still holds the quad from the first build, so an empty result also shows that
  // building replaces the old contents.
  canvas.buildDrawList(1280, 720, list);
  EXPECT_TRUE(list.empty());
  // Enabled again before it is destroyed, so that the empty list below comes from the destruction
  // and not from the disabled state.
  picture->setEnabled(true);
  Node::destroy(n);
  engine.frame(0.0f);
  canvas.buildDrawList(1280, 720, list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace wh
