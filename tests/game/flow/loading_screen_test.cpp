/*
 * Tests the loading screen's handover from one scene to another, with and without an ad in
 * between. The fixture starts in "Demo" and fetches the screen, so that arriving in "Menu" is a
 * visible change. A scripted ad stands in for a real one and either answers from inside Show or
 * stays silent, which lets the tests reach the close, failure and timeout paths. Log lines, call
 * counts and real time then tell which path was taken.
 */
#include "flow_rig.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/SceneManager.h"
#include "game/flow/LoadingScreen.h"

namespace wh::test {
namespace {

using Pelmora::LoadingScreen::IShowAd;
using Pelmora::LoadingScreen::LoadingScreen;

/// An ad that answers its show the way it is told: closing, failing, or never.
class ScriptedAd : public Component, public IShowAd {
 public:
  enum class Answer { Close, Fail, Never } answer = Answer::Close;
  int shows = 0;
  int preloads = 0;
  void Preload() override { ++preloads; }
  // Close and Fail answer before Show returns, so the screen must have its callbacks in place
  // before it calls this; Never leaves the screen to its own timeout.
  void Show() override {
    ++shows;
    if (answer == Answer::Close) InvokeClose();
    if (answer == Answer::Fail) OnFailCallBack();
  }
};

class LoadingScreenTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    ASSERT_TRUE(engine().scenes().loadScene("Demo"));
    screen = LoadingScreen::instance();
    ASSERT_NE(screen, nullptr);
  }
  // The ad sits on the screen's own node, so it survives the scene change along with the screen
  // and can still be inspected afterwards.
  ScriptedAd* addAd(ScriptedAd::Answer answer) {
    auto* ad = screen->node()->addComponent<ScriptedAd>();
    ad->answer = answer;
    screen->ad = ad;
    return ad;
  }
  LoadingScreen* screen = nullptr;
};

TEST_F(LoadingScreenTest, ComesFromItsTemplateOnceAndSurvivesTheSceneItCovers) {
  EXPECT_EQ(screen->node()->name(), "LoadingScreen");
  EXPECT_EQ(LoadingScreen::instance(), screen);
  EXPECT_NE(screen->OverLay, nullptr);
  screen->Load("Menu");
  ASSERT_TRUE(runUntilScene("Menu"));
  frames(2);
  EXPECT_EQ(LoadingScreen::instance(), screen);
  EXPECT_EQ(engine().findObjectsOfType<LoadingScreen>(true).size(), 1u);
}

TEST_F(LoadingScreenTest, WithoutAnAdTheSceneArrivesAtTheEndOfTheFirstFrameThatSeesTheLoadReady) {
  screen->Load("Menu");
  // runUntil checks its condition before running a frame, so it stops straight after the frame
  // that brought progress to 0.9. The single frame below is then the one that activates the scene.
  ASSERT_TRUE(runUntil([&] { return screen->Progress() >= 0.9f; }));
  EXPECT_EQ(scene(), "Demo") << "the load is ready, its activation still held back";
  ui().frame();
  EXPECT_EQ(scene(), "Menu");
}

TEST_F(LoadingScreenTest, ALoadAskedForWhileAnotherRunsIsDroppedWithALineNamingBoth) {
  QuietLog quiet;
  screen->Load("Menu");
  screen->Load("Game");
  EXPECT_TRUE(quiet.capture.contains("LoadingScreen: \"Game\" asked for while \"Menu\" is loading; ignored"));
  std::vector<std::string> arrived;
  // Records arrivals from here on; the thirty frames after "Menu" would expose a "Game" load that
  // had been queued instead of dropped.
  engine().scenes().sceneLoaded.add([&](Scene& s) { arrived.push_back(s.name()); });
  ASSERT_TRUE(runUntilScene("Menu"));
  frames(30);
  EXPECT_EQ(arrived, std::vector<std::string>{"Menu"});
}

TEST_F(LoadingScreenTest, TheSceneArrivesWhetherTheAdClosesFailsOrNeverAnswers) {
  struct Case {
    // An ad that closes or fails is followed by SceneDelay, 0.5 s, while a silent one holds the
    // scene for the whole adTimeout of 2 s.
    ScriptedAd::Answer answer;
    const char* line;
    double leastSeconds;  ///< of real time between the show and the scene
  } cases[] = {{ScriptedAd::Answer::Close, "Ad Closed by user", 0.5},
               {ScriptedAd::Answer::Fail, "Ad failed", 0.5},
               {ScriptedAd::Answer::Never, "LoadingScreen: the ad did not answer in 2 s; showing \"Menu\"", 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    restartEngine();
    ASSERT_TRUE(engine().scenes().loadScene("Demo"));
    // The restart destroyed the fixture's screen with its engine, so the pointer must be renewed
    // before addAd uses it.
    screen = LoadingScreen::instance();
    ScriptedAd* ad = addAd(c.answer);
    screen->SceneDelay = 0.5f;
    screen->adTimeout = 2.0f;
    screen->PreloadAfterSceneLoad = true;
    QuietLog quiet;
    screen->Load("Menu");
    ASSERT_TRUE(runUntil([&] { return ad->shows > 0; }));
    EXPECT_TRUE(screen->BlackOverLay->activeSelf());
    const double shown = engine().time().realtimeSinceStartup;
    ASSERT_TRUE(runUntilScene("Menu", 10));
    // One frame of slack: for the 0.5 s cases about 0.483 s is enough.
    EXPECT_GE(engine().time().realtimeSinceStartup - shown, c.leastSeconds - 1.0 / 60);
    EXPECT_EQ(ad->shows, 1);
    EXPECT_TRUE(quiet.capture.contains(c.line));
    frames(2);
    EXPECT_FALSE(screen->BlackOverLay->activeSelf());
    EXPECT_FALSE(screen->OverLay->activeSelf());
    EXPECT_TRUE(ad->OnCloseCallBack.empty()) << "the screen's own actions are gone after the change";
    EXPECT_EQ(ad->preloads, 1) << "the next ad is fetched once the scene is there";
  }
}

TEST_F(LoadingScreenTest, ClosingAFakeLoadRemovesOnlyTheActionsItAdded) {
  ScriptedAd* ad = addAd(ScriptedAd::Answer::Never);
  int othersClose = 0, othersFail = 0, callerCalls = 0;
  ad->OnCloseCallBack.add([&] { ++othersClose; });
  ad->OnFailCallBack.add([&] { ++othersFail; });
  screen->LoadFake([&] { ++callerCalls; });
  EXPECT_TRUE(screen->isFakeLoading);
  EXPECT_TRUE(screen->OverLay->activeSelf());
  // The first close runs the caller's action and the other component's. The second finds just the
  // other's left, hence two closes there but a single caller call.
  ad->InvokeClose();
  EXPECT_FALSE(screen->isFakeLoading);
  EXPECT_EQ(callerCalls, 1);
  ad->InvokeClose();
  ad->OnFailCallBack();
  EXPECT_EQ(othersClose, 2) << "another component's close action stays";
  EXPECT_EQ(othersFail, 1);
  EXPECT_EQ(callerCalls, 1);
  // Seventy frames are about 1.17 s, just past the one-second close.
  frames(70);  // SafetyClose after 1 s
  EXPECT_FALSE(screen->OverLay->activeSelf());
}

}  // namespace
}  // namespace wh::test

using wh::test::ScriptedAd;
WH_REGISTER_COMPONENT(ScriptedAd, [](auto&) {})
