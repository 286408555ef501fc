/*
 * Drives the ad rotation inside a running engine and checks which requests lead to an ad. The list
 * of source codes and the interval between shown ads live in static fields of pm_interstitial; the
 * tests fill them from a served XML answer or by direct assignment, then start an AdsHandler and
 * call LoadAd() on it. The outcome is read from the static Priority_Ad, the lastRequestShowing()
 * flag, the log and the test server's request list. The last test goes through the loading screen
 * instead, where an ad holds back the next scene until it closes or its time runs out.
 */
#include "ads/AdsTestSupport.h"

#include "ads/placement/ShowAdOnLoad.h"
#include "ads/placement/ShowMediatedAdOnLoad.h"
#include "ads/placement/pm_adtester.h"
#include "ads/promo/pm_owninterstitial.h"
#include "engine/services/KeyValueStore.h"
#include "game/flow/LoadingScreen.h"

namespace wh::test {
namespace {

using Pelmora::LoadingScreen::LoadingScreen;

class RotationTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    ASSERT_TRUE(engine().scenes().loadScene("Demo"));
    serve("pic.png", smallPng());
  }
  /// The run's rotation, begun (its start waits 1 s).
  AdsHandler* startHandler() {
    Node* n = engine().createNode("Ads");
    n->addComponent<ShowAdOnLoad>();
    auto* handler = n->addComponent<AdsHandler>();
    // The tests set the static list or interval before these frames run, so the handler's delayed
    // start finds them in place.
    frames(75);
    return handler;
  }
  /// The rotation's configuration as the launch interstitial fetches it.
  void fetchConfiguration(const std::string& sources, int adcounter) {
    serve("loadbanner.xml", offer("zero", "", "", "<showadcompany>" + sources + "</showadcompany><adcounter>" +
                                                      std::to_string(adcounter) + "</adcounter>"));
    // Needs a started server. The node goes away by itself once the answer is dealt with, and its
    // absence is the sign that the static fields are filled. A failed assertion leaves this helper
    // alone, not the test, so the caller checks the list again.
    Node* n = engine().createNode("Launch");
    n->addComponent<pm_interstitial>();
    ASSERT_TRUE(runUntil([&] { return engine().find("Launch") == nullptr; }));
  }
};

// With an interval of 2, requests 1 and 3 merely count while 2 and 4 show. The warning for the bad
// code is expected twice in four requests, so it repeats when the rotation meets the code again,
// unlike the once-a-run line for outside networks.
TEST_F(RotationTest, StepsThroughTheServersListShowingOneAdEveryNRequestsAndSkipsACodeThatIsNoNumber) {
  serve("loadbannerown.xml", offer("zero", "", ""));
  startServer();
  fetchConfiguration("6,3,oops", 2);
  ASSERT_EQ(pm_interstitial::addcomarray, (std::vector<std::string>{"6", "3", "oops"}));
  AdsHandler* handler = startHandler();
  EXPECT_EQ(AdsHandler::Priority_Ad, 6);

  QuietLog quiet;
  std::vector<AdType> types;
  std::vector<bool> showing;
  for (int i = 0; i < 4; ++i) {
    types.push_back(handler->LoadAd());
    showing.push_back(handler->lastRequestShowing());
    frames(1);
  }
  EXPECT_EQ(types, (std::vector<AdType>{AdType::None, AdType::InHouse, AdType::None, AdType::InHouse}));
  EXPECT_EQ(showing, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(quiet.capture.texts(LogLevel::Warning),
            (std::vector<std::string>(2, "ads: the rotation's source \"oops\" is not a number; skipped")));
  ASSERT_TRUE(runUntil([&] { return server().requests("/loadbannerown.php?load=0").size() == 2; }))
      << "one in-house ad every second request";
}

// The counter is read after each call: 1, 2, then 0 because the third request reaches the interval
// of 3, then 1 again.
TEST_F(RotationTest, WithOneSourceAndAdcounter3TheThirdRequestShowsAndTheCountRestarts) {
  pm_interstitial::addcomarray = {"6"};
  pm_interstitial::adcounter = 3;
  AdsHandler* handler = startHandler();
  std::vector<int> counts;
  for (int i = 0; i < 4; ++i) {
    handler->LoadAd();
    counts.push_back(handler->adcountern);
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(RotationTest, TheAdTestersButtonsSwitchTheSourceAndAskOnce) {
  serve("loadbannerown.xml", offer("zero", "", ""));
  startServer();
  // At an interval of 1 the count holds no request back, so lastRequestShowing() depends on the
  // chosen source.
  pm_interstitial::adcounter = 1;
  AdsHandler* handler = startHandler();
  auto* tester = engine().createNode("Tester")->addComponent<pm_adtester>();
  tester->showad3();
  EXPECT_EQ(AdsHandler::Priority_Ad, 3);
  EXPECT_TRUE(handler->lastRequestShowing()) << "the in-house interstitial is on its way";
  ASSERT_TRUE(runUntil([&] { return !server().requests("/loadbannerown.php?load=0").empty(); }));
  tester->showad1();
  EXPECT_EQ(AdsHandler::Priority_Ad, 1);
  EXPECT_FALSE(handler->lastRequestShowing()) << "network 1 is not on the desktop";
}

TEST_F(RotationTest, OutsideNetworksShowNothingOnTheDesktopWithOneLineEachForTheRun) {
  pm_interstitial::addcomarray = {"1", "2", "4"};
  pm_interstitial::adcounter = 1;
  // The capture starts before the handler, so lines written during its start count too. Six
  // requests pass twice through three codes, yet three lines are expected: the message is tied to
  // the code, not to the request.
  QuietLog quiet;
  AdsHandler* handler = startHandler();
  for (int i = 0; i < 6; ++i) {
    handler->LoadAd();
    EXPECT_FALSE(handler->lastRequestShowing());
  }
  int lines = 0;
  for (const auto& t : quiet.capture.texts(LogLevel::Info))
    lines += t.find("which this platform does not have") != std::string::npos;
  EXPECT_EQ(lines, 3) << "one for each of the codes 1, 2 and 4";
}

TEST_F(RotationTest, TheLoadingScreenGoesOnWhenTheInHouseAdClosesAndAfterTheTimeOutWhenTheServerNeverAnswers) {
  serve("loadbannerown.xml", offer("com.pelmora.other", "{server}/pic.png", "https://store.example/a"));
  SilentServer silent;
  struct Case {
    const char* server;
    bool answers;
    float timeout;  ///< s; frames run faster than the wall clock, which the answers take
  } cases[] = {{"a server that answers", true, 60.0f}, {"a server that never answers", false, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    // Each case starts with a new engine, so the scene that SetUp() loaded has to be loaded again.
    restartEngine();
    resetRun();
    ASSERT_TRUE(engine().scenes().loadScene("Demo"));
    if (c.answers)
      startServer();
    else {
      // This branch does without startServer(), so it sets the address and the consent itself.
      // Lacking consent, the request would wait for the player and not for the server.
      AdServerSettings::setForRun(silent.url());
      AdServerSettings::setConsent(true);
    }
    pm_interstitial::addcomarray = {"3"};
    pm_interstitial::adcounter = 1;
    pm_interstitial::showadcompany = 3;
    Node* n = engine().createNode("Ads");
    auto* handler = n->addComponent<AdsHandler>();
    handler->loadingAdTimeout = c.timeout;
    frames(75);
    LoadingScreen* screen = LoadingScreen::instance();
    ASSERT_NE(dynamic_cast<ShowMediatedAdOnLoad*>(screen->ad), nullptr);
    screen->SceneDelay = 0.0f;
    QuietLog quiet;
    screen->Load("Menu");
    ASSERT_TRUE(runUntil([&] { return quiet.capture.contains("Adding Ad callbacks"); }));
    // The wait is taken in real time from the moment the callbacks are hooked up, because the ad
    // sets timeScale to 0 while it shows.
    const double shown = engine().time().realtimeSinceStartup;
    if (c.answers) {
      pm_owninterstitial* ad = nullptr;
      ASSERT_TRUE(runUntil([&] {
        ad = engine().findObjectOfType<pm_owninterstitial>();
        return ad && ad->showing();
      }));
      EXPECT_EQ(engine().time().timeScale, 0.0f);
      ad->closenow();
    }
    ASSERT_TRUE(runUntilScene("Menu", 20));
    const double took = engine().time().realtimeSinceStartup - shown;
    if (c.answers) {
      EXPECT_FALSE(quiet.capture.contains("Ad time out"));
      EXPECT_LT(took, c.timeout);
    } else {
      EXPECT_TRUE(quiet.capture.contains("Ad time out"));
      EXPECT_GE(took, c.timeout);
    }
    // Expected in both cases: the time-out ends the show through the same close actions as closing
    // the ad does.
    EXPECT_TRUE(quiet.capture.contains("Ad Closed by user")) << "the show ended with the close actions";
    frames(3);
    EXPECT_EQ(engine().findObjectOfType<pm_owninterstitial>(true), nullptr) << "no ad left over the new scene";
    EXPECT_EQ(engine().time().timeScale, 1.0f);
  }
}

}  // namespace
}  // namespace wh::test
