/*
 * Plays whole stretches of the game through the widgets a player would click, following scene,
 * clock and visible screens from start-up to flight and back. Steps build on one another: a click
 * needs its screen to be showing, so most clicks are asserted and a failure ends the test there.
 * The tests also cover entering the flight scene without a game manager, and what the loading
 * screen displays while a scene loads.
 */
#include "flow_rig.h"

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/LoadingScreen.h"

namespace wh::test {
namespace {

constexpr const char* kPause = "Game UI/HUD/Pause";
constexpr const char* kPauseScreen = "Game UI/Pause screen";
constexpr const char* kSettings = "Game UI/Settings screen";

// A path that finds no node counts as hidden, so a renamed widget still satisfies an EXPECT_FALSE
// on it; the checks that expect true are what pin the paths.
bool shown(UiTestDriver& ui, const char* path) {
  Node* n = ui.find(path);
  return n && n->activeInHierarchy();
}

TEST_F(FlowTest, StartUpMenuFreeFlightPauseSettingsResumeHangarAndFreeFlightAgain) {
  startRun();
  GameManager* manager = GameManager::Get();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(ui().text("Canvas/Main/Aircraft"), "Trainer");

  ASSERT_TRUE(ui().click("Canvas/Main/Free flight"));
  ASSERT_TRUE(runUntilScene("Game"));
  EXPECT_EQ(GameManager::CurrentMission(), 0);
  EXPECT_FALSE(GameManager::DidRestart());
  frames(30);

  // Paused: the world stands still, the pause screen fades in on real time.
  ASSERT_TRUE(ui().click(kPause));
  EXPECT_EQ(engine().time().timeScale, 0.0f);
  ASSERT_TRUE(shown(ui(), kPauseScreen));
  EXPECT_FALSE(shown(ui(), "Game UI/HUD"));
  auto* fade = ui().find(kPauseScreen)->getComponent<CanvasGroup>();
  ASSERT_NE(fade, nullptr);
  // Taken before thirty paused frames, half a second at sixty a second. Game time must come out
  // exactly equal while the fade climbs from under 0.5 to 1, which shows that the fade does not
  // run on the scaled clock.
  const double gameTime = engine().time().time;
  const float alphaBefore = fade->alpha;
  frames(30);
  EXPECT_EQ(engine().time().time, gameTime);
  EXPECT_LT(alphaBefore, 0.5f);
  EXPECT_EQ(fade->alpha, 1.0f);

  ASSERT_TRUE(ui().click("Game UI/Pause screen/Settings"));
  EXPECT_TRUE(shown(ui(), kSettings));
  EXPECT_FALSE(shown(ui(), kPauseScreen));
  EXPECT_EQ(engine().time().timeScale, 0.0f) << "the game stays paused behind the settings";
  // From the settings Escape goes back one level, to the pause screen, and does not resume the
  // flight.
  tapEscape();
  EXPECT_FALSE(shown(ui(), kSettings));
  EXPECT_TRUE(shown(ui(), kPauseScreen));

  ASSERT_TRUE(ui().click("Game UI/Pause screen/Resume"));
  EXPECT_EQ(engine().time().timeScale, 1.0f);
  EXPECT_FALSE(shown(ui(), kPauseScreen));
  EXPECT_TRUE(shown(ui(), "Game UI/HUD"));
  frames(10);
  EXPECT_GT(engine().time().time, gameTime);

  // Escape pauses in flight and resumes on the pause screen.
  tapEscape();
  EXPECT_EQ(engine().time().timeScale, 0.0f);
  EXPECT_TRUE(shown(ui(), kPauseScreen));
  tapEscape();
  EXPECT_EQ(engine().time().timeScale, 1.0f);
  EXPECT_FALSE(shown(ui(), kPauseScreen));

  ASSERT_TRUE(ui().click(kPause));
  ASSERT_TRUE(ui().click("Game UI/Pause screen/Hangar"));
  // Checked before waiting for the menu: leaving a paused flight has to restore the clock at the
  // click, or the next scene would begin frozen.
  EXPECT_EQ(engine().time().timeScale, 1.0f);
  ASSERT_TRUE(runUntilScene("Menu"));
  EXPECT_EQ(GameManager::Get(), manager) << "the game manager survives every scene change";
  frames(1);  // the menu's own copy is gone at the end of the frame it woke in
  EXPECT_EQ(engine().findObjectsOfType<GameManager>(true).size(), 1u);

  ASSERT_TRUE(ui().click("Canvas/Main/Free flight"));
  ASSERT_TRUE(runUntilScene("Game"));
  frames(30);
  EXPECT_NE(engine().findWithTag("Player"), nullptr);
  EXPECT_EQ(engine().time().timeScale, 1.0f);
}

TEST_F(FlowTest, LosingTheFocusPausesAndWithoutAGameManagerTheHangarButtonStillReachesTheMenu) {
  // Skips startRun on purpose, since the start-up path would bring a game manager.
  ASSERT_TRUE(engine().scenes().loadScene("Game"));
  frames(5);
  engine().input().setFocus(false);
  ui().frame();
  EXPECT_EQ(engine().time().timeScale, 0.0f);
  EXPECT_TRUE(shown(ui(), kPauseScreen));
  // Focus returns first so that the second setFocus(false) is a fresh loss, this time with the
  // settings open.
  engine().input().setFocus(true);
  ASSERT_TRUE(ui().click("Game UI/Pause screen/Settings"));
  engine().input().setFocus(false);
  ui().frame();
  EXPECT_TRUE(shown(ui(), kSettings)) << "losing the focus again changes nothing while paused";
  EXPECT_FALSE(shown(ui(), kPauseScreen));

  // Opened directly, "Game" has no game manager: the hangar button still leads to the menu, which brings one.
  tapEscape();
  // Has to exist before the click, as it collects the lines logged from here on.
  QuietLog quiet;
  ASSERT_TRUE(ui().click("Game UI/Pause screen/Hangar"));
  EXPECT_TRUE(quiet.capture.contains("PauseScreen: no GameManager in this run; loading \"Menu\" directly"));
  ASSERT_TRUE(runUntilScene("Menu"));
  EXPECT_NE(GameManager::Get(), nullptr);
}

TEST_F(FlowTest, TheLoadingScreenCoversTheChangeAndShowsTheLoadsProgress) {
  startRun();
  ASSERT_TRUE(ui().click("Canvas/Main/Free flight"));
  // Unlike instance(), existing() does not create the screen, so a non-null result shows that the
  // click brought it up.
  auto* screen = Pelmora::LoadingScreen::LoadingScreen::existing();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->OverLay, nullptr);
  EXPECT_TRUE(screen->OverLay->activeInHierarchy());
  EXPECT_EQ(screen->node()->root()->scene(), &engine().persistentScene());
  std::vector<std::string> shownTexts;
  ASSERT_TRUE(runUntil([&] { return scene() == "Game"; }, 10,
                       [&] { shownTexts.push_back(ui().text("LoadingScreen/Overlay/Percent")); }));
  // The text is sampled after each frame, including the one in which "Game" arrives, so the last
  // sample is left out. Writing i + 1 < size also keeps an empty list from wrapping around.
  for (std::size_t i = 0; i + 1 < shownTexts.size(); ++i) EXPECT_NE(shownTexts[i], "100%") << "before the scene arrived";
  // A finished load waits at 0.9 until its activation is released, so "90%" must have been on
  // display.
  EXPECT_NE(std::find(shownTexts.begin(), shownTexts.end(), "90%"), shownTexts.end());
  frames(2);
  EXPECT_FALSE(screen->OverLay->activeInHierarchy()) << "the overlay goes once the scene is there";
  EXPECT_EQ(screen->async, nullptr);
}

}  // namespace
}  // namespace wh::test
