// Pointer routing: who receives down, up, click, drag and enter/exit.
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui_test_support.h"

#include <gtest/gtest.h>

using namespace wh;
using namespace wh::ui_testing;

namespace {

struct Counter {
  int n = 0;
  void operator()() { ++n; }
};

class Routing : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = makeCanvas(engine);
    ui.frame();
  }
  Button* button(Node* parent, const char* name, Vec2 pos, Vec2 size, int& clicks) {
    Node* n = box(parent, name, pos, size);
    auto* b = n->addComponent<Button>();
    b->clicked.add([&clicks] { ++clicks; });
    return b;
  }
  Engine engine;
  UiTestDriver ui{engine};
  Node* canvas = nullptr;
};

}  // namespace

TEST_F(Routing, TheTopmostWidgetTakesTheClick) {
  int under = 0, over = 0;
  button(canvas, "Under", {0, 0}, {200, 100}, under);
  button(canvas, "Over", {50, 0}, {200, 100}, over);  // later sibling: drawn on top
  ui.click("Canvas/Over");
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  // Where only the lower one is, it gets the click.
  Vec2 p;
  ASSERT_TRUE(ui.pointOf("Canvas/Under", {0.1f, 0.5f}, p));
  ui.moveTo(p);
  ui.press(p);
  ui.release(p);
  EXPECT_EQ(under, 1);
}

TEST_F(Routing, OpacityGroupsAndInteractableFlagsBlockAsTheyShould) {
  struct Case {
    const char* what;
    bool blocksRaycasts, groupInteractable, buttonInteractable;
    int expectOver, expectUnder;
  };
  const Case cases[] = {
      {"plain", true, true, true, 1, 0},
      {"see-through group passes the pointer to what lies below", false, true, true, 0, 1},
      {"non-interactable group swallows the click", true, false, true, 0, 0},
      {"non-interactable button swallows the click", true, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int under = 0, over = 0;
    Node* root = canvas->createChild("Root");
    rectTransformOf(*root).stretch();
    button(root, "Under", {0, 0}, {200, 100}, under);
    Node* groupNode = root->createChild("Group");
    rectTransformOf(*groupNode).stretch();
    auto* g = groupNode->addComponent<CanvasGroup>();
    g->blocksRaycasts = c.blocksRaycasts;
    g->interactable = c.groupInteractable;
    Button* b = button(groupNode, "Over", {0, 0}, {200, 100}, over);
    b->interactable = c.buttonInteractable;
    ui.click("Canvas/Root/Group/Over");
    EXPECT_EQ(over, c.expectOver);
    EXPECT_EQ(under, c.expectUnder);
    Node::destroy(root);
    ui.frame();
  }
}

TEST_F(Routing, DragBeginsAfterTheThresholdAndCancelsTheClickOfAButtonInAScrollView) {
  Node* view = box(canvas, "View", {0, 0}, {300, 200});
  view->addComponent<RectMask>();
  auto* scroll = view->addComponent<ScrollView>();
  Node* content = view->createChild("Content");
  rectTransformOf(*content).set({0, 1}, {1, 1}, {0.5f, 1}, {0, 600}, {0, 0});
  scroll->content = content;
  int clicks = 0;
  Node* item = button(content, "Item", {0, -100}, {200, 60}, clicks)->node();
  rectTransformOf(*item).anchorMin = rectTransformOf(*item).anchorMax = {0.5f, 1.0f};  // from the top
  ui.frame();
  const float before = content->localPosition().y;
  ui.drag("Canvas/View/Content/Item", {0.5f, 0.5f}, {0.5f, 2.0f}, 5);  // 1.5 × 60 px up
  EXPECT_EQ(clicks, 0);
  ui.frame();
  EXPECT_NEAR(content->localPosition().y - before, 90.0f, 0.5f);
  // A press and release without moving is a click.
  ui.click("Canvas/View/Content/Item");
  EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, EventTriggerGetsPressDragAndReleaseWithPositions) {
  Node* pad = box(canvas, "Pad", {0, 0}, {400, 400});
  auto* trigger = pad->addComponent<EventTrigger>();
  std::vector<std::pair<PointerEventKind, Vec2>> got;
  for (auto k : {PointerEventKind::Down, PointerEventKind::Up, PointerEventKind::BeginDrag, PointerEventKind::Drag,
                 PointerEventKind::EndDrag})
    trigger->on(k).add([&got](const PointerEvent& e) { got.emplace_back(e.kind, e.position); });
  ui.drag("Canvas/Pad", {0.5f, 0.5f}, {0.75f, 0.5f}, 4);  // 100 px right in steps of 25
  ASSERT_GE(got.size(), 5u);
  EXPECT_EQ(got.front().first, PointerEventKind::Down);
  EXPECT_EQ(got.front().second, Vec2(640, 360));  // the canvas centre is the screen centre
  EXPECT_EQ(got[1].first, PointerEventKind::BeginDrag);
  EXPECT_EQ(got[2].first, PointerEventKind::Drag);
  EXPECT_EQ(got[got.size() - 2].first, PointerEventKind::Up);
  EXPECT_EQ(got.back().first, PointerEventKind::EndDrag);
  EXPECT_EQ(got.back().second, Vec2(740, 360));
}

TEST_F(Routing, MouseHoverEntersAndExitsAndTouchesRouteLikeTheMouse) {
  int clicks = 0;
  Button* b = button(canvas, "B", {0, 0}, {100, 100}, clicks);
  Vec2 c;
  ASSERT_TRUE(ui.pointOf("Canvas/B", {0.5f, 0.5f}, c));
  ui.moveTo(c);
  EXPECT_TRUE(b->isHovered());
  ui.moveTo({5, 5});
  EXPECT_FALSE(b->isHovered());
  // A touch (finger 3): began, then ended at the same place.
  Input& in = engine.input();
  in.setTouches({Touch{3, c, {0, 0}, TouchPhase::Began}});
  ui.frame();
  EXPECT_TRUE(b->isPressed());
  in.setTouches({Touch{3, c, {0, 0}, TouchPhase::Ended}});
  ui.frame();
  in.setTouches({});
  ui.frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->isHovered());  // a touch does not hover after its release
}

TEST_F(Routing, AWidgetDestroyedWhilePressedIsLeftAlone) {
  int clicks = 0;
  button(canvas, "B", {0, 0}, {100, 100}, clicks);
  Vec2 c;
  ASSERT_TRUE(ui.pointOf("Canvas/B", {0.5f, 0.5f}, c));
  ui.press(c);
  Node::destroy(ui.find("Canvas/B"));
  ui.frame();
  ui.release(c);  // must not touch the destroyed button
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(engine.system<CanvasSystem>().raycast(c), nullptr);
}

TEST_F(Routing, APointerThatFirstShowsItselfAtTheOriginIsStillRouted) {
  // Idle frames with no pointer at all (as headless runs have) come first.
  int clicks = 0;
  Node* n = canvas->createChild("Full");
  rectTransformOf(*n).stretch();
  n->addComponent<Image>();
  n->addComponent<Button>()->clicked.add([&clicks] { ++clicks; });
  for (int i = 0; i < 3; ++i) ui.frame();
  ui.press({0, 0});
  ui.release({0, 0});
  EXPECT_EQ(clicks, 1);
}
