// Scripts (engine/ui/UiScript.h) played on the widget gallery: the steps the
// game's own scripts use, and the faults a script reports by its line.
#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiScript.h"
#include "engine/ui/UiTestDriver.h"

#include <gtest/gtest.h>

using namespace wh;

namespace {

class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine.scenes().loadSceneFile(ContentPaths::resolve("scenes/WidgetGallery.json"), "WidgetGallery"),
              "");
    ui.frame();
  }
  /// Parses and runs `text`; the error, empty when every step held.
  std::string play(const std::string& text) {
    UiScript script;
    if (auto err = script.parse(text, "tour.txt"); !err.empty()) return err;
    return script.run(engine, ui);
  }
  Engine engine;
  UiTestDriver ui{engine};
};

TEST_F(Script, ClicksByPathAndByTextDragsKeysAndChecksRunThroughTheRealRouting) {
  EXPECT_EQ(play(R"(# the gallery's widgets
expect scene WidgetGallery
expect text Canvas/ButtonPanel/Status "Not clicked"
click text "Press me"
expect text Canvas/ButtonPanel/Status "Clicked 已点击"
drag "Canvas/SliderPanel/Slider" 0.5 0.5 1 0.5
expect text Canvas/SliderPanel/Value "100"
key tap space
axis Horizontal 0.5
wait 0.5
wait 0.25 real
expect time-scale 1
expect shown Canvas/ButtonPanel/Status
)"),
            "");
  EXPECT_EQ(engine.input().getAxis("Horizontal"), 0.5f);
  EXPECT_GE(engine.time().time, 0.75 - 1e-6);
}

TEST_F(Script, AFaultNamesTheFileTheLineAndWhatWasWrong) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"wait 1\nclick Canvas/Nowhere\n", "tour.txt:2: click Canvas/Nowhere: no widget \"Canvas/Nowhere\""},
      {"\n\nexpect scene Menu\n", "tour.txt:3: expect scene Menu: the active scene is \"WidgetGallery\""},
      {"expect text Canvas/ButtonPanel/Status \"Clicked\"\n",
       "tour.txt:1: expect text Canvas/ButtonPanel/Status \"Clicked\": the text is \"Not clicked\""},
      {"click text \"Nobody\"\n", "tour.txt:1: click text \"Nobody\": no widget shows the text \"Nobody\""},
      {"screenshot a.png\n", "tour.txt:1: screenshot a.png: screenshots need the window (run without --headless)"},
      {"wait 1\nwait two\n", "tour.txt:2: wait needs seconds (>= 0), optionally \"real\""},
      {"key tap hyperspace\n", "tour.txt:1: unknown key \"hyperspace\""},
      {"click text \"Press me\n", "tour.txt:1: a quoted word is not closed"},
      {"loop 3\n", "tour.txt:1: unknown step \"loop\""},
      {"expect hidden Canvas/ButtonPanel\n", "tour.txt:1: expect hidden Canvas/ButtonPanel: it is shown"},
      {"expect shown Canvas/Nowhere\n", "tour.txt:1: expect shown Canvas/Nowhere: no node \"Canvas/Nowhere\""},
      {"quit\nwait 1\n", "tour.txt:2: wait 1: the game quit before this step"},
  };
  for (const Case& c : cases) {
    Log::setEchoToStderr(false);
    EXPECT_EQ(play(c.script), c.error);
    Log::setEchoToStderr(true);
  }
}

TEST_F(Script, WaitingForGameTimeWhilePausedFailsInsteadOfHanging) {
  engine.time().timeScale = 0;
  EXPECT_EQ(play("wait 0.5 real\nwait 1\n"),
            "tour.txt:2: wait 1: the game is paused (time scale 0): game time stands still; use wait N real");
}

}  // namespace
