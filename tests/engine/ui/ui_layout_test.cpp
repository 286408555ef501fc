/*
 * Checks how canvas rectangles are computed and drawn without a window. Small canvases are built
 * in code, laid out by the CanvasSystem for a given screen size, and then read back as local
 * rects, as screen pixels or as a draw list. Expected numbers follow from anchors, sizes and the
 * canvas scale, and text sizes from the headless font metrics. The last test changes one thing at
 * a time and compares what a frame leaves with a full layout.
 */
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

using namespace wh;
using namespace wh::ui_testing;

TEST(CanvasLayout, ScaleMatchesWidthOrHeightOfTheReference) {
  Engine engine;
  auto* c = makeCanvas(engine)->getComponent<Canvas>();
  // Landscape follows the height: 1920x720 gives 720 / 720 = 1, although the width alone would
  // give 1.5. Portrait follows the width: 1080x2400 gives 1080 / 720 = 1.5, where the height would
  // give 1.875.
  const struct {
    int w, h;
    float expected;
  } landscape[] = {{1280, 720, 1}, {2560, 1440, 2}, {1920, 720, 1}, {640, 480, 480.0f / 720.0f}},
    portrait[] = {{720, 1280, 1}, {1080, 2400, 1.5f}, {360, 1280, 0.5f}};
  for (auto& s : landscape) {
    c->fitOrientation(s.w, s.h);
    EXPECT_FLOAT_EQ(c->scaleFor(s.w, s.h), s.expected) << s.w << "x" << s.h;
  }
  for (auto& s : portrait) {
    c->fitOrientation(s.w, s.h);
    EXPECT_FLOAT_EQ(c->scaleFor(s.w, s.h), s.expected) << s.w << "x" << s.h;
  }
  // The portrait loop has left its own settings on the canvas, so both are set by hand. The width
  // gives 2 and the height 1; an even blend of their logarithms is 2^0.5, about 1.414, where a
  // plain mean would be 1.5.
  c->matchWidthOrHeight = 0.5f;
  c->referenceResolution = {1280, 720};
  EXPECT_FLOAT_EQ(c->scaleFor(2560, 720), std::sqrt(2.0f));  // log blend of 2 and 1
}

TEST(CanvasLayout, AnchorsPivotAndWorldCornersInScreenPixels) {
  Engine engine;
  Node* canvas = makeCanvas(engine);
  auto& cs = engine.system<CanvasSystem>();
  cs.setScreenSize(2560, 1440);  // scale 2
  Node* panel = box(canvas, "Panel", {0, 0}, {0, 0});
  rectTransformOf(*panel).stretch(10);  // 10 canvas units inside the screen edge
  Node* corner = box(panel, "Corner", {5, 5}, {100, 50});
  // Anchor and pivot both at the lower left, so the position {5, 5} is the distance between the
  // lower left corners of box and panel.
  rectTransformOf(*corner).anchorMin = rectTransformOf(*corner).anchorMax = {0, 0};
  rectTransformOf(*corner).pivot = {0, 0};
  cs.layout();
  Vec3 w[4];
  // The corners run from bottom left through top left and top right to bottom right. They are in
  // screen pixels, so the inset of 10 units is 20 pixels: 2560 - 20 = 2540 and 1440 - 20 = 1420.
  rectTransformOf(*panel).getWorldCorners(w);
  EXPECT_NEAR(w[0].x, 20, 1e-3);
  EXPECT_NEAR(w[0].y, 20, 1e-3);
  EXPECT_NEAR(w[2].x, 2540, 1e-3);
  EXPECT_NEAR(w[2].y, 1420, 1e-3);
  rectTransformOf(*corner).getWorldCorners(w);
  EXPECT_NEAR(w[0].x, 30, 1e-3);  // (10 + 5) × 2
  EXPECT_NEAR(w[1].y - w[0].y, 100, 1e-3);  // height 50 × 2
  EXPECT_NEAR(w[2].x - w[1].x, 200, 1e-3);
  // A direct write of the node's local position moves the anchored position.
  corner->setLocalPosition(corner->localPosition() + Vec3{7, 0, 0});
  // The layout takes the written position over instead of overwriting it: 5 + 7 = 12, in canvas
  // units.
  cs.layout();
  EXPECT_FLOAT_EQ(rectTransformOf(*corner).anchoredPosition.x, 12.0f);
  // A rotated rectangle: corners turn with the node.
  corner->setLocalEulerAngles({0, 0, 90});
  cs.layout();
  rectTransformOf(*corner).getWorldCorners(w);
  // The edge from corner 0 to corner 3 ran along x. After a quarter turn its whole length, 100 × 2
  // pixels, lies along y.
  EXPECT_NEAR(w[3].y - w[0].y, 200, 1e-2);  // the bottom edge now points up
}

TEST(CanvasLayout, HeadlessMetricsMeasureLatinAndChineseAndWrap) {
  const FontMetrics& m = FontMetrics::current();
  // Headless widths are fixed: a Latin letter takes 0.55 of the font size, a Chinese character the
  // full size, and a line is 1.2 times the size high.
  EXPECT_FLOAT_EQ(m.measure("abcd", 20).width, 4 * 0.55f * 20);
  EXPECT_FLOAT_EQ(m.measure("飞行", 20).width, 40);
  EXPECT_FLOAT_EQ(m.measure("a\nbb", 10).height, 2 * 12.0f);
  // At size 10 a letter is 5.5 wide, and 60 / 5.5 leaves room for 10. "fly over" has 8 characters;
  // adding " the" would make 12, so the line breaks there.
  const auto lines = m.breakLines("fly over the hills", 10, 60);  // 10 characters per line
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "fly over");
  EXPECT_EQ(lines[1], "the hills");
  // Three characters of width 10 fit into 30, so six make two lines without a space to break at.
  EXPECT_EQ(m.breakLines("飞行降落投送", 10, 30).size(), 2u);  // CJK breaks between characters
  EXPECT_EQ(decodeUtf8("\xE9\xA3\x9E\xFF").back(), U'\xFFFD');  // invalid byte replaced
}

TEST(CanvasLayout, FilledImagesDrawTheirShare) {
  Engine engine;
  Node* canvas = makeCanvas(engine);
  auto* img = box(canvas, "Bar", {0, 0}, {200, 20})->getComponent<Image>();
  img->imageType = ImageType::Filled;
  img->fillMethod = FillMethod::Horizontal;
  img->fillAmount = 0.25f;
  UiDrawList list;
  engine.system<CanvasSystem>().buildDrawList(1280, 720, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FLOAT_EQ(list.items()[0].rect.w, 50.0f);
  // The box is 200 wide and centred on 640, so its left edge is at 540. A quarter fill keeps that
  // edge and shortens the width to 50.
  EXPECT_FLOAT_EQ(list.items()[0].rect.x, 540.0f);
  img->fillMethod = FillMethod::Radial360;
  img->fillAmount = 0.5f;  // half a pie from the bottom: four wedges between the square's corners
  engine.system<CanvasSystem>().buildDrawList(1280, 720, list);
  float area = 0;
  for (auto& p : list.items()) {
    ASSERT_TRUE(p.hasCorners);
    // Area of the triangle of the first three corners: half the cross product of two edges, made
    // positive so that the winding does not matter. The wedges must add up to half of 200 × 20.
    area += 0.5f * std::fabs((p.cx[1] - p.cx[0]) * (p.cy[2] - p.cy[0]) - (p.cx[2] - p.cx[0]) * (p.cy[1] - p.cy[0]));
  }
  EXPECT_NEAR(area, 0.5f * 200 * 20, 1.0f);
  img->fillAmount = 0;
  engine.system<CanvasSystem>().buildDrawList(1280, 720, list);
  // The list held wedges before this call, so an empty one also shows that buildDrawList replaces
  // its contents.
  EXPECT_TRUE(list.empty());
}

// The frame lays out only after a change, so each kind of change must reach
// the rects by the next frame, and the rects it leaves must be those a full
// layout gives.
TEST(CanvasLayout, EveryKindOfChangeReachesTheRectsByTheNextFrame) {
  // Built anew for each case, so that one change cannot hide another. The order of members
  // matters: the system and the nodes are initialised from `engine`, and each node from its
  // parent.
  struct Ui {
    Engine engine;
    CanvasSystem& cs = engine.system<CanvasSystem>();
    Node* canvas = makeCanvas(engine);
    Node* panel = box(canvas, "Panel", {100, 50}, {400, 200});
    Node* child = box(panel, "Child", {0, 0}, {-20, -20});
    Node* caption = box(panel, "Caption", {0, 0}, {100, 10});
    Node* other = box(canvas, "Other", {0, 0}, {50, 50});
    Node* fill = box(panel, "Fill", {0, 0}, {0, 0});
    Text* text = caption->addComponent<Text>();
    Slider* slider = panel->addComponent<Slider>();
    Ui() {
      // Anchored to both sides of the panel, the child's size is a difference from the parent's:
      // 400 - 20 = 380 wide.
      rectTransformOf(*child).anchorMin = {0, 0};
      rectTransformOf(*child).anchorMax = {1, 1};
      rectTransformOf(*other).anchorMin = rectTransformOf(*other).anchorMax = {1, 0.5f};  // on the right edge
      text->text = "short";
      text->fontSize = 10;
      text->fitHeight = true;
      slider->fillRect = fill;
      slider->value = 0.5f;
    }
    // Width and height are in canvas units and ignore the canvas scale; the two screen helpers
    // below give pixels. The resize case needs pixels, since a doubled scale leaves the units
    // unchanged.
    float width(Node* n) { return rectTransformOf(*n).rect().w; }
    float height(Node* n) { return rectTransformOf(*n).rect().h; }
    float screenX(Node* n) { return rectTransformOf(*n).worldCenter().x; }
    float screenWidth(Node* n) {
      Vec3 w[4];
      rectTransformOf(*n).getWorldCorners(w);
      return w[2].x - w[1].x;
    }
    /// Every rect and local position, as the frame left them.
    std::vector<float> state() {
      std::vector<float> s;
      for (Node* n : {canvas, panel, child, caption, other, fill}) {
        const LocalRect& r = rectTransformOf(*n).rect();
        const Vec3 p = n->localPosition();
        s.insert(s.end(), {r.x, r.y, r.w, r.h, p.x, p.y, n->localScale().x});
      }
      return s;
    }
  };
  struct Case {
    const char* kind;
    std::function<void(Ui&)> change;
    std::function<float(Ui&)> measure;
    float before, after;
  };
  // Expected values: a panel of 600 gives the child 600 - 20 = 580. The long caption needs three
  // lines of 12, so 36. Under the panel, `other` moves to its right edge: 640 + 100 + 200 = 940.
  // The fill takes the slider's share of 400, so 200 becomes 100.
  const Case cases[] = {
      {"size (setSize)", [](Ui& u) { rectTransformOf(*u.panel).setSize({600, 300}); },
       [](Ui& u) { return u.width(u.child); }, 380, 580},
      {"anchor (direct write, reported)",
       [](Ui& u) {
         // Half the panel's width less 20: 200 - 20 = 180. The anchor is a plain field, so
         // changed() reports the write; the text and slider cases write their fields without a
         // report and must be noticed all the same.
         auto& rt = rectTransformOf(*u.child);
         rt.anchorMin = {0.5f, 0};
         rt.changed();
       },
       [](Ui& u) { return u.width(u.child); }, 380, 180},
      {"text of a text that fits its height (direct write)",
       [](Ui& u) { u.text->text = "a long caption that wraps onto three lines"; },
       [](Ui& u) { return u.height(u.caption); }, 12, 36},
      {"activation", [](Ui& u) { u.child->setActive(true); }, [](Ui& u) { return u.width(u.child); }, 0, 380},
      {"parent change", [](Ui& u) { u.other->setParent(u.panel, false); },
       [](Ui& u) { return u.screenX(u.other); }, 1280, 940},
      {"canvas resize", [](Ui& u) { u.cs.setScreenSize(2560, 1440); },
       [](Ui& u) { return u.screenWidth(u.panel); }, 400, 800},
      {"a slider's value (direct write)", [](Ui& u) { u.slider->value = 0.25f; },
       [](Ui& u) { return u.width(u.fill); }, 200, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Ui u;
    // Must come before the first frame: the child then has no layout yet and its width is still 0.
    if (std::string_view(c.kind) == "activation") u.child->setActive(false);
    // Two frames let the start-up changes settle, so that the next layout is due to the change
    // under test.
    u.engine.frame(1.0f / 60);
    u.engine.frame(1.0f / 60);
    EXPECT_NEAR(c.measure(u), c.before, 1e-3);
    c.change(u);
    u.engine.frame(1.0f / 60);
    EXPECT_NEAR(c.measure(u), c.after, 1e-3);
    const std::vector<float> framed = u.state();
    u.cs.layout();
    // Compared exactly, with no tolerance: a full layout straight after the frame must not move
    // anything, not even by rounding.
    EXPECT_EQ(u.state(), framed);
  }
}
