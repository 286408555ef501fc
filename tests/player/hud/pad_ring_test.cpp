// The drag pad's inner ring in the real overlay: under the finger during a
// drag, held at full deflection beyond it, and back at rest on release.
#include "player/player_rig.h"

#include "engine/ui/UiTestDriver.h"
#include "player/controls/Joystick.h"

#include <gtest/gtest.h>

namespace wh::testing_player {
namespace {

TEST(JoystickRing, FollowsTheFingerUpToFullDeflectionAndRestsOnRelease) {
  PlayerTrainer p;
  Node* overlay = loadInto(p.engine, overlayFile());
  p.begin();
  UiTestDriver ui(p.engine);
  Node* ring = overlay->find("Joystick pad/Ring");
  Joystick* j = overlay->find("Joystick pad")->getComponent<Joystick>();
  ASSERT_NE(ring, nullptr);
  ui.frame();
  const Vec3 rest = ring->position();
  Vec2 press;
  ASSERT_TRUE(ui.pointOf("FlightControls/Joystick pad", {0.3f, 0.3f}, press));
  ui.moveTo(press);
  ui.press(press);
  ui.moveTo(press + Vec2(0, 12));
  ASSERT_TRUE(j->isDragging());
  const Vec2 c = j->_center;
  EXPECT_NEAR(ring->position().x, c.x, 0.5f) << "the ring jumps to where the drag began";
  EXPECT_NEAR(ring->position().y, c.y, 0.5f);

  ui.moveTo(c + Vec2(50, -30));
  EXPECT_NEAR(ring->position().x, c.x + 50, 0.5f);
  EXPECT_NEAR(ring->position().y, c.y - 30, 0.5f);
  ui.moveTo(c + Vec2(3 * j->_maxDistance, 0));
  EXPECT_NEAR(ring->position().x, c.x + j->_maxDistance, 0.5f) << "held at full deflection";
  EXPECT_NEAR(ring->position().y, c.y, 0.5f);

  ui.release(c + Vec2(3 * j->_maxDistance, 0));
  ui.frame();
  EXPECT_NEAR(glm::distance(ring->position(), rest), 0.0f, 0.5f);
}

}  // namespace
}  // namespace wh::testing_player
