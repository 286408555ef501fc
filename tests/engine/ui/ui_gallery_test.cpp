// The widget gallery scene driven headless through the real pointer routing.
#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiTestDriver.h"

#include <gtest/gtest.h>

using namespace wh;

namespace {

// Loads the gallery scene afresh for each test, so a toggle or slider moved by one test does not
// affect the next.
class Gallery : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine.scenes().loadSceneFile(ContentPaths::resolve("scenes/WidgetGallery.json"), "WidgetGallery"),
              "");
    ui.frame();  // starts the components
  }
  // Returns null both for a missing node and for a node without the component, so callers assert
  // on the result before using it.
  template <typename T>
  T* get(const char* path) {
    Node* n = ui.find(path);
    return n ? n->getComponent<T>() : nullptr;
  }
  Engine engine;
  // Must stay below `engine`: members are built in order of declaration, and the driver is
  // constructed from the engine.
  UiTestDriver ui{engine};
};

}  // namespace

TEST_F(Gallery, ClickingTheButtonRunsItsAction) {
  auto* button = get<Button>("Canvas/ButtonPanel/Button");
  ASSERT_NE(button, nullptr);
  int clicks = 0;
  // This listener is added beside the action that the scene itself gives the button. The status
  // text proves that the scene's action ran, the counter that listeners added from code run too,
  // and just once for a click.
  button->clicked.add([&] { ++clicks; });
  EXPECT_EQ(ui.text("Canvas/ButtonPanel/Status"), "Not clicked");
  ASSERT_TRUE(ui.click("Canvas/ButtonPanel/Button"));
  EXPECT_EQ(ui.text("Canvas/ButtonPanel/Status"), "Clicked 已点击");
  EXPECT_EQ(clicks, 1);
}

TEST_F(Gallery, DraggingTheSliderNotifiesEachChangeAndTheBoundLabel) {
  auto* slider = get<Slider>("Canvas/SliderPanel/Slider");
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->value, 25);
  std::vector<float> seen;
  slider->valueChanged.add([&](float v) { seen.push_back(v); });
  // The points are fractions of the slider's own area, so x = 1.2 lies beyond its right end.
  ASSERT_TRUE(ui.drag("Canvas/SliderPanel/Slider", {0.2f, 0.5f}, {1.2f, 0.5f}, 6));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(slider->value, 100);  // dragged past the end: clamped
  EXPECT_EQ(seen.back(), 100);
  for (float v : seen) EXPECT_EQ(v, std::round(v)) << "whole numbers only";
  // Looks at neighbours only: a value may come back later, but two equal notifications in a row
  // mean that one was sent without a change.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]) << "a repeat is not a change";
  EXPECT_EQ(ui.text("Canvas/SliderPanel/Value"), "100");
  // The fill follows the value.
  EXPECT_FLOAT_EQ(rectTransformOf(*ui.find("Canvas/SliderPanel/Slider/Fill Area/Fill")).anchorMax.x, 1.0f);
}

TEST_F(Gallery, TheToggleSwitchesTheButtonOffAndANonInteractableButtonIgnoresClicks) {
  auto* toggle = get<Toggle>("Canvas/TogglePanel/Toggle");
  auto* button = get<Button>("Canvas/ButtonPanel/Button");
  ASSERT_TRUE(toggle && button);
  ASSERT_TRUE(ui.click("Canvas/TogglePanel/Toggle"));
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FALSE(ui.find("Canvas/TogglePanel/Toggle/Checkmark")->activeSelf());
  // The test connects nothing itself: the link from toggle to button comes from the loaded scene.
  EXPECT_FALSE(button->interactable);
  // The result is left unchecked, since what matters is that the status text stays as it was.
  ui.click("Canvas/ButtonPanel/Button");
  EXPECT_EQ(ui.text("Canvas/ButtonPanel/Status"), "Not clicked");
  ui.click("Canvas/TogglePanel/Toggle");
  EXPECT_TRUE(button->interactable);
}

TEST_F(Gallery, OpacityGroupFadesOnRealTimeWhileTheGameIsPaused) {
  auto* group = get<CanvasGroup>("Canvas/FadePanel/Group");
  ASSERT_NE(group, nullptr);
  engine.time().timeScale = 0.0f;
  // A game-time tween beside it must stand still.
  auto* image = get<Image>("Canvas/FadePanel/Group");
  // At 0.5 s this tween is shorter than the real time that passes below, so it would be complete
  // by the end if it ran on real time.
  Tween still = Tween::fade(*image, 0.0f, 0.5f);
  ASSERT_TRUE(ui.click("Canvas/FadePanel/FadeButton"));  // FadeOut over 1 s of real time
  ASSERT_TRUE(group->fade().isPlaying());
  for (int i = 0; i < 30; ++i) ui.frame();
  // The bounds are wide on purpose: they show a fade that is under way, without tying the test to
  // the exact time of thirty frames.
  EXPECT_GT(group->alpha, 0.3f);
  EXPECT_LT(group->alpha, 0.7f);
  // A further full second exceeds what is left of the 1 s fade, so it must have ended.
  engine.runFor(1.0);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_TRUE(group->fade().isComplete());
  EXPECT_FLOAT_EQ(image->color.w, 1.0f);
  EXPECT_TRUE(still.isPlaying());
  // At alpha 0 the group draws nothing of itself.
  UiDrawList list;
  engine.system<CanvasSystem>().buildDrawList(1280, 720, list);
  for (auto& p : list.items()) EXPECT_NE(p.text, "Fades on real time\n暂停时也会淡出");
}

TEST_F(Gallery, DrawListHasTheTextsThePicturesAndBalancedClips) {
  UiDrawList list;
  engine.system<CanvasSystem>().buildDrawList(1280, 720, list);
  bool chinese = false, star = false, radial = false;
  // Open clips at this point of the list. Staying at or above zero throughout and ending at zero
  // means that each pop closes an earlier push and no clip is left open.
  int depth = 0;
  for (auto& p : list.items()) {
    if (p.kind == UiPrimitiveKind::Text && p.text == "小部件展示：按钮、滑块、开关、图片和滚动视图") {
      chinese = true;
      EXPECT_FLOAT_EQ(p.fontSize, 26.0f);  // 1280 × 720 is the reference: scale 1
    }
    if (p.kind == UiPrimitiveKind::Quad && p.picture && p.picture->source.find("star.png") != std::string::npos) {
      star = true;
      // One star quad with explicit corners is enough: a radial fill is drawn as such wedges,
      // while a plain picture needs only its rectangle.
      radial = radial || p.hasCorners;
      EXPECT_EQ(p.picture->width, 128);
    }
    if (p.kind == UiPrimitiveKind::ClipPush) ++depth;
    if (p.kind == UiPrimitiveKind::ClipPop) --depth;
    EXPECT_GE(depth, 0);
  }
  EXPECT_TRUE(chinese);
  EXPECT_TRUE(star);
  EXPECT_TRUE(radial);
  EXPECT_EQ(depth, 0);
  // The background comes first: draw order is hierarchy order.
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.items().front().kind, UiPrimitiveKind::Rect);
  EXPECT_FLOAT_EQ(list.items().front().rect.w, 1280.0f);
}

TEST_F(Gallery, ScrollViewDragsItsContentWithinBounds) {
  auto* scroll = get<ScrollView>("Canvas/ScrollPanel/Scroll");
  ASSERT_NE(scroll, nullptr);
  // The scroll position depends on the sizes of view and content, so they are laid out before it
  // is read.
  engine.system<CanvasSystem>().layout();
  // The vertical position runs from 1 at the top down to 0 at the bottom.
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f);  // starts at the top
  // Here y grows upwards, so going from 0.3 to 0.6 pulls the content up and shows what lies
  // further down.
  ui.drag("Canvas/ScrollPanel/Scroll", {0.5f, 0.3f}, {0.5f, 0.6f}, 6);  // drag up: scroll down
  ui.frame();
  const float mid = scroll->normalizedPosition().y;
  EXPECT_LT(mid, 1.0f);
  ui.drag("Canvas/ScrollPanel/Scroll", {0.5f, 0.1f}, {0.5f, 3.0f}, 6);  // far past the end
  ui.frame();
  // Exactly 0, not less: the drag asks for far more than the content has, and the position stops
  // at the end.
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.0f);
  scroll->ScrollToTop();
  ui.frame();
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f);
}

TEST_F(Gallery, PortraitScreenMatchesWidth) {
  Node* canvasNode = ui.find("Canvas");
  auto* canvas = canvasNode->getComponent<Canvas>();
  canvas->fitOrientation(720, 1280);
  UiDrawList list;
  engine.system<CanvasSystem>().buildDrawList(720, 1280, list);
  // In portrait the width decides: 720 pixels over a reference width of 720 gives 1.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  canvas->fitOrientation(1920, 1080);
  engine.system<CanvasSystem>().buildDrawList(1920, 1080, list);
  // Back in landscape, 1920 / 1280 and 1080 / 720 both give 1.5. The same canvas has to follow the
  // change of orientation in both directions.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
  // The button still gets its click at the larger scale.
  ASSERT_TRUE(ui.click("Canvas/ButtonPanel/Button"));
  EXPECT_EQ(ui.text("Canvas/ButtonPanel/Status"), "Clicked 已点击");
}
