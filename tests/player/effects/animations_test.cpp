// Timed UI animations, turning and the vapour ramp, frame by frame on the
// real engine clock.
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "player/aircraft/ThrottleReplicator.h"
#include "player/effects/LGBAnimation.h"
#include "player/effects/ObjectRotator.h"
#include "player/effects/PropellorAnimation.h"
#include "player/effects/Spin.h"
#include "player/effects/ThrottleAnimation.h"
#include "player/effects/VaporGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace wh {
namespace {

/// Angle of a node's own z (or y) turn after the rotation q, degrees in −180..180.
float turnAbout(const Quat& q, const Vec3& axis) {
  // The probe has to lie across the axis, because a vector along it would not move under the turn
  // and there would be no angle to measure. So z is probed with right and y with forward. The
  // result wraps at half a turn, so callers keep the turns they measure below 180 degrees.
  const Vec3 probe = std::abs(axis.z) > 0.5f ? kVecRight : kVecForward;
  return signedAngle(probe, q * probe, axis);
}

// The cases sit on and just inside both ends of the ramp, which runs over the 150 m from 100 m to
// 250 m: at 175 m the opacity is (175 - 100) / 150 = 0.5. Outside the ramp it must stay at 0 or 1.
TEST(VaporGenerator, OpacityRampsFromTheStartHeightToTheFullHeight) {
  struct Case {
    float height;  // m
    float alpha;   // 0..1
  } const cases[] = {
      {-20.0f, 0.0f}, {100.0f, 0.0f}, {101.0f, 1.0f / 150.0f}, {175.0f, 0.5f},
      {249.0f, 149.0f / 150.0f}, {250.0f, 1.0f}, {3000.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    // Each case gets a world of its own, so the colour read back can only come from this height's
    // single frame.
    Engine engine;
    Node* n = engine.createNode("Vapour_trail");
    auto* line = n->addComponent<LineRenderer>();
    n->addComponent<VaporGenerator>();
    n->setPosition(Vec3(0, c.height, 0));
    engine.frame(1.0f / 60.0f);
    EXPECT_NEAR(line->startColor.w, c.alpha, 1e-5f);
    // The expected colour borrows the line's own alpha, which leaves this exact comparison to
    // check that the rest is white. The alpha was checked with a tolerance just above.
    EXPECT_EQ(line->startColor, Vec4(1, 1, 1, line->startColor.w));
    EXPECT_EQ(line->endColor, Vec4(0, 0, 0, 0));
  }
}

// With both heights at 200 the ramp's length is 200 - 200 = 0, and with the full height at 50 it
// is negative, so dividing by it would give nonsense. The ramp must turn into a step instead: 0 up
// to and including the start, 1 above it.
TEST(VaporGenerator, AFullHeightAtOrBelowTheStartShowsTheTrailAboveTheStart) {
  VaporGenerator v;
  v.trailStart = 200;
  v.trailFull = 200;
  EXPECT_EQ(v.opacityAt(199.0f), 0.0f);
  EXPECT_EQ(v.opacityAt(200.0f), 0.0f);
  EXPECT_EQ(v.opacityAt(200.5f), 1.0f);
  v.trailFull = 50;
  EXPECT_EQ(v.opacityAt(201.0f), 1.0f);
  // 150 m lies between the full height of 50 and the start of 200, the reversed part of the range.
  // Only a finite result is demanded here, not a particular opacity.
  EXPECT_TRUE(std::isfinite(v.opacityAt(150.0f)));
}

// Both rates add up to one second, 30 steps of 1/30 s or 120 of 1/120 s, so a speed of 45 degrees
// per second must give 45 degrees each time. A rotator that turned by a fixed amount per frame
// would differ by a factor of four.
TEST(ObjectRotator, TurnsTheSameAngleInASecondAtThirtyAndAtOneHundredTwentyFramesPerSecond) {
  for (const int fps : {30, 120}) {
    SCOPED_TRACE(fps);
    Engine engine;
    Node* n = engine.createNode("Beacon");
    auto* r = n->addComponent<ObjectRotator>();
    r->speed = Vec3(0, 45, 0);
    for (int i = 0; i < fps; ++i) engine.frame(1.0f / static_cast<float>(fps));
    EXPECT_EQ(n->localRotation(), kQuatIdentity) << "no target: it stays";
    // The target is the node that carries the component, so the second loop starts from the
    // identity rotation and the angle can be read off directly.
    r->target = n;
    for (int i = 0; i < fps; ++i) engine.frame(1.0f / static_cast<float>(fps));
    EXPECT_NEAR(turnAbout(n->localRotation(), kVecUp), 45.0f, 0.05f);
  }
}

// A turn of -3.6 degrees in 10 s is -0.36 degrees per second, and the sign fixes the direction.
// The angle stays far from the wrap at 180 degrees, so turnAbout reads it directly.
TEST(Spin, TurnsSlowlyAboutItsOwnVerticalAxisPerSecond) {
  Engine engine;
  Node* n = engine.createNode("Backdrop");
  n->addComponent<Spin>();
  for (int i = 0; i < 600; ++i) engine.frame(1.0f / 60.0f);  // 10 s
  EXPECT_NEAR(turnAbout(n->localRotation(), kVecUp), -3.6f, 0.01f);
}

// The rate runs in a straight line from 1000 degrees per second at idle to 3000 at full throttle.
// At 0.5 it is 2000, which is 33.3 degrees in a frame of 1/60 s. One frame turns at most 50
// degrees, so turnAbout cannot wrap.
TEST(PropellorAnimation, TurnsWithTheSmoothedThrottleBetweenIdleAndFullRate) {
  struct Case {
    float throttle;
    float degreesPerFrame;  // at 60 frames per second
  } const cases[] = {{0.0f, 1000.0f / 60.0f}, {0.5f, 2000.0f / 60.0f}, {1.0f, 3000.0f / 60.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.throttle);
    Engine engine;
    Node* plane = engine.createNode("Plane");
    auto* replicator = plane->addComponent<ThrottleReplicator>();
    auto* anim = plane->addComponent<PropellorAnimation>();
    Node* prop = plane->createChild("Propeller");
    prop->setLocalEulerAngles(Vec3(10, 20, 0));
    // The empty entry checks that a gap in the list is passed over while the real propeller still
    // turns.
    anim->propellors = {prop, nullptr};
    replicator->throttle = c.throttle;  // no aircraft above: the replicator holds its value
    engine.frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(anim->throttle, c.throttle);
    // Taking the starting tilt off from the left leaves the turn in the propeller's own frame.
    // That shows it spins about its own z axis and not about the plane's.
    const Quat turn = inverse(euler(Vec3(10, 20, 0))) * prop->localRotation();
    EXPECT_NEAR(turnAbout(turn, kVecForward), c.degreesPerFrame, 0.01f);
  }
}

// The members are initialised in the order they are declared, and each one uses an earlier one:
// the engine makes the screen, and the screen makes the controls. Keep that order when adding to
// it.
struct ExplanationScreen {
  Engine engine;
  Node* screen = engine.createNode("Throttle explanation");
  Slider* slider = screen->createChild("Slider")->addComponent<Slider>();
  Text* label = screen->createChild("Speed")->addComponent<Text>();
  Image* lamp = screen->createChild("Brake lamp")->addComponent<Image>();
  Toggle* gear = screen->createChild("Gear")->addComponent<Toggle>();
  /// An animation on the screen, which is hidden until show() (enabling starts it).
  template <typename T>
  T* hidden() {
    // The screen is switched off before the component is added, so a test can fill in its fields
    // before the animation starts.
    screen->setActive(false);
    return screen->addComponent<T>();
  }
  void show() { screen->setActive(true); }
};

TEST(ThrottleAnimation, ALoopingOneRunsTheSliderUpAndDownEveryThreeSecondsWithTheSpeedLabel) {
  ExplanationScreen s;
  auto* anim = s.hidden<ThrottleAnimation>();
  anim->_slider = s.slider;
  anim->_speedLabel = s.label;
  anim->_loop = true;
  int restarts = 0;
  anim->OnRestart.add([&] { ++restarts; });
  s.show();
  std::vector<float> values;
  float highest = 0.0f;
  // Entry i of values is taken after i + 1 frames, so values[89] belongs to frame 90, at 1.5 s.
  // One run up or down takes 180 frames.
  for (int i = 0; i < 4 * 180; ++i) {  // 12 s at 60 frames per second
    s.engine.frame(1.0f / 60.0f);
    values.push_back(s.slider->value);
    highest = std::max(highest, anim->Progress());
  }
  EXPECT_LE(highest, 1.0f);
  EXPECT_NEAR(values[89], 0.5f, 0.02f);    // 1.5 s: half way up
  EXPECT_NEAR(values[178], 1.0f, 0.02f);   // 3 s: the top
  EXPECT_NEAR(values[269], 0.5f, 0.02f);   // 4.5 s: half way down
  EXPECT_NEAR(values[359], 0.0f, 0.02f);   // 6 s: the bottom
  EXPECT_NEAR(values[449], 0.5f, 0.02f);   // and up again
  // The fourth restart falls at the very end of the 720 frames. If each run took even one frame
  // more, it would come after the loop and the count would be 3.
  EXPECT_EQ(restarts, 4);  // at 3, 6, 9 and 12 s
  // A run changes the slider by about 1/180 = 0.006 per frame, so the limit of 0.02 leaves some
  // room. A restart that jumped from the top back to 0 would be a step of 1 and fail here.
  for (std::size_t i = 1; i < values.size(); ++i) ASSERT_LE(std::abs(values[i] - values[i - 1]), 0.02f) << i;
  EXPECT_EQ(ThrottleAnimation::FormatSpeed(0.0f), "000 海里");
  EXPECT_EQ(ThrottleAnimation::FormatSpeed(42.4f), "042 海里");
  EXPECT_EQ(ThrottleAnimation::FormatSpeed(100.0f), "100 海里");
  EXPECT_EQ(s.label->text, ThrottleAnimation::FormatSpeed(anim->_speed));
}

TEST(BaseAnimation, ProgressStopsAtOneWhenTheLastStepOvershootsAndCompletesOnce) {
  ExplanationScreen s;
  auto* anim = s.screen->addComponent<ThrottleAnimation>();
  anim->_slider = s.slider;
  int completed = 0;
  anim->OnCompleted.add([&] { ++completed; });
  anim->StartAnimation(1.0f, 0.0f);
  // Steps of 0.3 s pass the one-second length at 1.2 s, where an unclamped progress would read
  // 1.2. The three frames after that show that completion is not reported again.
  for (int i = 0; i < 7; ++i) s.engine.frame(0.3f);  // 2.1 s: the fourth step lands at 1.2 s
  EXPECT_EQ(anim->Progress(), 1.0f);
  EXPECT_FALSE(anim->IsAnimating());
  EXPECT_EQ(s.slider->value, 1.0f);
  EXPECT_EQ(completed, 1);
}

TEST(LGBAnimation, TheBrakeLampFollowsTheProgressAndTheGearToggleWakesNearTheTop) {
  ExplanationScreen s;
  auto* anim = s.hidden<LGBAnimation>();
  anim->_brakeOnImage = s.lamp;
  anim->_landingGearsToggle = s.gear;
  // The toggle is made interactable first, so finding it off after one frame proves that the
  // animation switched it off.
  s.gear->setInteractable(true);
  s.show();
  s.engine.frame(1.0f / 60.0f);
  EXPECT_FALSE(s.gear->interactable) << "p < 0.1 at the start";
  // With the frame already run this makes 90 frames, or 1.5 s, half of the three-second run. The
  // 90 frames further down take it to the top.
  for (int i = 0; i < 89; ++i) s.engine.frame(1.0f / 60.0f);
  EXPECT_NEAR(s.lamp->color.w, 0.5f, 0.02f);
  EXPECT_FALSE(s.gear->interactable) << "between 0.1 and 0.9 it keeps its state";
  for (int i = 0; i < 90; ++i) s.engine.frame(1.0f / 60.0f);
  EXPECT_TRUE(s.gear->interactable);
  EXPECT_NEAR(s.lamp->color.w, 1.0f, 0.02f);
  // Hiding the screen must stop the animation and also put its progress back to 0, not leave it at
  // the value it had reached.
  s.screen->setActive(false);
  EXPECT_EQ(anim->Progress(), 0.0f);
  EXPECT_FALSE(anim->IsAnimating());
}

}  // namespace
}  // namespace wh
