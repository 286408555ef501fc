#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Tween.h"
#include "engine/ui_test_support.h"

#include <gtest/gtest.h>

using namespace wh;

TEST(Tween, EasingCurves) {
  const struct {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},  {Ease::OutQuad, 1.0f, 1.0f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f}, {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::Linear, -1.0f, 0.0f},    {Ease::OutQuad, 2.0f, 1.0f},
  };
  for (auto& c : cases) EXPECT_FLOAT_EQ(evaluateEase(c.ease, c.t), c.expected) << static_cast<int>(c.ease) << " " << c.t;
}

TEST(Tween, RealTimeRunsWhilePausedAndGameTimeWaits) {
  Engine engine;
  Node* n = ui_testing::makeCanvas(engine);
  auto* owner = n->addComponent<CanvasGroup>();
  engine.time().timeScale = 0.0f;
  float real = 0, game = 0;
  int steps = 0, completions = 0;
  TweenOptions ro;
  ro.clock = TweenClock::Real;
  ro.ease = Ease::OutQuad;
  ro.onStep = [&](float) { ++steps; };
  ro.onComplete = [&] { ++completions; };
  Tween r = Tween::value(*owner, 0, 100, 1.0f, [&](float v) { real = v; }, ro);
  Tween g = Tween::value(*owner, 0, 100, 1.0f, [&](float v) { game = v; });
  engine.runFor(0.5, 0.05f);
  EXPECT_NEAR(real, 75.0f, 0.5f);  // ease-out quadratic at half time
  EXPECT_EQ(game, 0.0f);
  engine.runFor(0.6, 0.05f);
  EXPECT_EQ(real, 100.0f);  // exactly the end value
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(steps, 20);
  EXPECT_FALSE(r.isPlaying());
  EXPECT_TRUE(g.isPlaying());
  engine.time().timeScale = 1.0f;
  engine.runFor(1.1, 0.05f);
  EXPECT_EQ(game, 100.0f);
  EXPECT_TRUE(g.isComplete());
}

TEST(Tween, StopLeavesTheValueAndAnOwnerSwitchedOffEndsIt) {
  Engine engine;
  Node* n = ui_testing::makeCanvas(engine);
  auto* group = n->addComponent<CanvasGroup>();
  bool completed = false;
  TweenOptions o;
  o.onComplete = [&] { completed = true; };
  Tween t = Tween::fade(*group, 0.0f, 1.0f, o);
  engine.runFor(0.5, 0.05f);
  t.stop();
  const float at = group->alpha;
  EXPECT_NEAR(at, 0.5f, 0.01f);
  engine.runFor(1.0, 0.05f);
  EXPECT_EQ(group->alpha, at);
  EXPECT_FALSE(completed);
  t.stop();  // a second stop is harmless

  Tween u = Tween::fade(*group, 1.0f, 1.0f, o);
  engine.runFor(0.2, 0.05f);
  group->setEnabled(false);
  EXPECT_FALSE(u.isPlaying());
  EXPECT_FALSE(completed);
  // Started on a switched-off owner: completes at once.
  Tween w = Tween::fade(*group, 0.25f, 1.0f, o);
  EXPECT_TRUE(w.isComplete());
  EXPECT_EQ(group->alpha, 0.25f);
  EXPECT_TRUE(completed);
}

TEST(Tween, RotationTakesTheShortestWayAndMoveReachesItsTarget) {
  Engine engine;
  Node* canvas = ui_testing::makeCanvas(engine);
  Node* pic = ui_testing::box(canvas, "Pic", {0, 0}, {10, 10});
  pic->setLocalEulerAngles({0, 0, 350});
  auto* owner = pic->getComponent<Image>();
  float lastZ = 0;
  TweenOptions o;
  o.onStep = [&](float) { lastZ = pic->localEulerAngles().z; };
  Tween::rotate(*owner, *pic, {0, 0, 10}, 1.0f, o);
  engine.runFor(0.5, 0.05f);
  const float mid = pic->localEulerAngles().z;
  EXPECT_TRUE(mid < 1.0f || mid > 359.0f) << mid;  // through 0, not through 180
  engine.runFor(0.6, 0.05f);
  EXPECT_NEAR(lastZ, 10.0f, 1e-3f);

  auto& rt = rectTransformOf(*pic);
  Tween::move(rt, {100, -50}, 0.5f);
  engine.runFor(0.6, 0.05f);
  EXPECT_FLOAT_EQ(rt.anchoredPosition.x, 100.0f);
  EXPECT_FLOAT_EQ(rt.anchoredPosition.y, -50.0f);
}
