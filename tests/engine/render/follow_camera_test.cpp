/*
 * Checks where a FollowCamera stands after the engine has run for a second or two: at its offset
 * from a target found by name or by tag, with the offset set directly or taken from a named node.
 */
#include "engine/core/Engine.h"
#include "engine/render/FollowCamera.h"

#include <gtest/gtest.h>

using namespace wh;

TEST(FollowCamera, SitsBehindAndAboveTheTargetLookingAtItLevel) {
  Engine engine;
  Node* plane = engine.createNode("Plane");
  plane->setPosition({100, 50, 0});
  plane->setEulerAngles({-20, 90, 30});  // nose up, heading +X, rolled
  auto* cam = engine.createNode("Camera")->addComponent<FollowCamera>();
  cam->targetName = "Plane";
  cam->offset = {0, 3, -12};
  engine.runFor(2.0);
  Vec3 p = cam->node()->position();
  // The target's yaw of 90 turns the offset's z of -12 into -12 along x: 100 - 12 = 88. Pitch and
  // roll do not enter, so y is plainly 50 + 3.
  EXPECT_NEAR(p.x, 88, 0.1);  // 12 m behind along the heading
  EXPECT_NEAR(p.y, 53, 0.1);
  EXPECT_NEAR(p.z, 0, 0.1);
  Vec3 toTarget = normalized(plane->position() + Vec3(0, 1, 0) - p);
  EXPECT_GT(dot(cam->node()->forward(), toTarget), 0.999f);
  EXPECT_NEAR(cam->node()->right().y, 0, 1e-4);  // horizon stays level
}

TEST(FollowCamera, TakesItsOffsetFromTheTargetsChasePoint) {
  Engine engine;
  Node* plane = engine.createNode("Plane");
  plane->setTag("Player");
  Node* chase = engine.createNode("Chase_fixedcamera_");
  chase->setParent(plane);
  chase->setLocalPosition({0, 7, -32});
  auto* cam = engine.createNode("Camera")->addComponent<FollowCamera>();
  cam->targetTag = "Player";
  cam->offsetFrom = "Chase_fixedcamera_";
  engine.runFor(1.0);
  EXPECT_EQ(cam->target, plane);
  // The plane sits unrotated at the origin, so the chase node's local position is the expected
  // world position.
  EXPECT_NEAR(cam->node()->position().z, -32, 0.1);
  EXPECT_NEAR(cam->node()->position().y, 7, 0.1);

  auto* other = engine.createNode("Camera 2")->addComponent<FollowCamera>();
  other->targetName = "Plane";
  other->offsetFrom = "No such node";  // keeps its own offset
  engine.runFor(1.0);
  EXPECT_NEAR(other->node()->position().z, -12, 0.1);
}
