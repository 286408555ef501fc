/*
 * Takes the full-screen promo pictures through their life: offer request, picture, impression,
 * click or close, and removal of their node. Two stored values, the second-launch flag and the end
 * of the show time-out, decide whether a pm_interstitial shows at all, so tests that want a
 * picture call laterLaunch() first. While a picture shows, the engine's time scale is 0, and
 * closing has to put the former value back. The answer also fills the static rotation settings of
 * pm_interstitial, even when nothing is shown. Before the player consents, no request may leave.
 */
#include "ads/PromoRig.h"

#include "ads/channel/ADEvent.h"
#include "ads/channel/ChannelDialogs.h"
#include "ads/channel/JPrivacyPolicy.h"
#include "ads/promo/pm_owninterstitial.h"
#include "engine/services/KeyValueStore.h"
#include "game/save/PlayerPrefsHelper.h"

namespace wh::test {
namespace {

class InterstitialTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    ASSERT_TRUE(engine().scenes().loadScene("Demo"));
    serve("pic.png", smallPng());
  }
  /// A launch after the first, with the show time-out passed.
  void laterLaunch() {
    // Both values are needed: without the flag this would count as a first launch, and an end of
    // the time-out still in the future would suppress the picture. Zero is a Unix time long past.
    KeyValueStore::shared().setInt(PlayerPrefsHelper::kPmInstSecondTimeKey, 1);
    KeyValueStore::shared().setInt(PlayerPrefsHelper::kPmInstShowTimeoutKey, 0);
  }
  std::int64_t now() const { return FileTime::toUnixSeconds(FileTime::now()); }
};

TEST_F(InterstitialTest, ShowsOverAStandingGameReportsItsImpressionAndClickWithEveryValueEncoded) {
  serve("loadbanner.xml",
        offer("com.pelmora.other", "{server}/pic.png", "https://store.example/app?id=1&ref=windhop",
              "<showtimeout>30</showtimeout><showadcompany>3,6</showadcompany><adcounter>2</adcounter>"));
  startServer();
  laterLaunch();
  auto* ad = makePromo<pm_interstitial>(engine(), "my game & co");
  QuietLog quiet;
  ASSERT_TRUE(runUntil([&] { return ad->showing(); }));
  EXPECT_EQ(engine().time().timeScale, 0.0f) << "the game stands still under the picture";
  EXPECT_TRUE(ad->instcanvas->activeSelf());
  ASSERT_NE(ad->bannerimg, nullptr);
  EXPECT_EQ(ad->bannerimg->width, 2);
  // 30 minutes are stored as an end time, now plus 1800 s.
  EXPECT_EQ(KeyValueStore::shared().getInt(PlayerPrefsHelper::kPmInstShowTimeoutKey), now() + 30 * 60);
  EXPECT_EQ(pm_interstitial::addcomarray, (std::vector<std::string>{"3", "6"}));
  EXPECT_EQ(pm_interstitial::adcounter, 2);

  const std::string device = "&deviceid=" + DeviceId::get();
  // The spaces, ampersands and slash in these values must arrive escaped; a bare & would end the
  // value and begin another parameter. The offer request carries just bid and deviceid, while
  // spotid and adid join once an offer has been read.
  const std::string ids = "&spotid=spot%207%26x&adid=ad%2F42&bid=my%20game%20%26%20co" + device;
  ASSERT_TRUE(runUntil([&] { return !server().requests("impressieok").empty(); }));
  EXPECT_EQ(server().requests("/loadbanner.php?load=0"),
            std::vector<std::string>{"GET /loadbanner.php?load=0&bid=my%20game%20%26%20co" + device});
  EXPECT_EQ(server().requests("impressieok"), std::vector<std::string>{"GET /loadbanner.php?impressieok=1" + ids});

  ad->clicked();
  ASSERT_TRUE(runUntil([&] { return !opened.empty(); }));
  // Checked without another wait: the click report must already be with the server when the link
  // opens. The link itself reaches the opener with its own & unchanged.
  EXPECT_EQ(server().requests("clicked"), std::vector<std::string>{"GET /loadbanner.php?clicked=1" + ids});
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/app?id=1&ref=windhop"});
  EXPECT_TRUE(quiet.capture.contains("click"));
  ASSERT_TRUE(runUntil([&] { return engine().find("Promo") == nullptr; })) << "closed after the tap";
  EXPECT_EQ(engine().time().timeScale, 1.0f);
}

TEST_F(InterstitialTest, ClosingGivesBackTheTimeScaleItFoundSoAPausedGameStaysPaused) {
  serve("loadbanner.xml", offer("com.pelmora.other", "{server}/pic.png", "https://store.example/a",
                                "<showadcompany>3</showadcompany><adcounter>1</adcounter>"));
  startServer();
  // The 0 is the case that matters most: a close that simply set the scale to 1 would set a paused
  // game running.
  for (float found : {0.0f, 1.0f, 0.5f}) {
    SCOPED_TRACE(found);
    // Done anew each round, so that nothing stored by the round before can hold this picture back.
    laterLaunch();
    engine().time().timeScale = found;
    auto* ad = makePromo<pm_interstitial>(engine());
    ASSERT_TRUE(runUntil([&] { return ad->showing(); }));
    EXPECT_EQ(engine().time().timeScale, 0.0f);
    ad->closenow();
    EXPECT_EQ(engine().time().timeScale, found);
    ASSERT_TRUE(runUntil([&] { return engine().find("Promo") == nullptr; }));
    // Looked at a second time because removing the node must not change the scale again after
    // closenow() has restored it.
    EXPECT_EQ(engine().time().timeScale, found);
  }
}

// In both cases one request goes out, the install check, and its answer is the same
// loadbanner.xml. That is how the rotation settings arrive although no offer is asked for and no
// picture appears.
TEST_F(InterstitialTest, TheFirstLaunchShowsNothingButFetchesTheConfigurationAndALaterOneWithinTheTimeOutToo) {
  serve("loadbanner.xml", offer("com.pelmora.other", "{server}/pic.png", "https://store.example/a",
                                "<showadcompany>5,3,1</showadcompany><adcounter>3</adcounter>"));
  startServer();
  struct Case {
    const char* launch;
    bool secondTime;
    // Used just when secondTime is set; a first launch leaves the stored time-out unset.
    std::int64_t timeoutFromNow;  ///< s
  } cases[] = {{"first launch", false, 0}, {"within the show time-out", true, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.launch);
    resetRun();
    KeyValueStore::shared().deleteAll();
    // Set after the store has been emptied, so the consent holds in both cases and the requests do
    // not wait.
    AdServerSettings::setConsent(true);  // the player agreed; the rest as on a first launch
    if (c.secondTime) {
      KeyValueStore::shared().setInt(PlayerPrefsHelper::kPmInstSecondTimeKey, 1);
      KeyValueStore::shared().setInt(PlayerPrefsHelper::kPmInstShowTimeoutKey,
                                     static_cast<std::int32_t>(now() + c.timeoutFromNow));
    }
    const std::size_t before = server().requests().size();
    auto* ad = makePromo<pm_interstitial>(engine());
    ASSERT_TRUE(runUntil([&] { return engine().find("Promo") == nullptr; }));
    // The component may have gone with its node by now, so the pointer is compared and not
    // followed.
    EXPECT_FALSE(ad == nullptr);
    const auto all = server().requests();
    ASSERT_EQ(all.size(), before + 1) << "the install check alone";
    // rfind() with position 0 tests for a prefix; the device id may follow. The spotid and adid
    // are empty because no offer was taken up.
    EXPECT_EQ(all.back().rfind("GET /loadbanner.php?installcheck=1&spotid=&adid=&bid=com.pelmora.windhop", 0), 0u)
        << all.back();
    EXPECT_EQ(KeyValueStore::shared().getInt(PlayerPrefsHelper::kPmInstSecondTimeKey), 1);
    EXPECT_EQ(pm_interstitial::addcomarray, (std::vector<std::string>{"5", "3", "1"}));
    EXPECT_EQ(pm_interstitial::adcounter, 3);
    // The current source is the first entry of the list 5,3,1.
    EXPECT_EQ(pm_interstitial::showadcompany, 5);
    EXPECT_EQ(engine().time().timeScale, 1.0f) << "nothing was shown";
  }
}

TEST_F(InterstitialTest, AnInstalledAppsOfferIsFollowedByTheNextUntilOneIsNotInstalledOrTheCapIsReached) {
  serve("pic.png", smallPng());
  // Two offers more than the cap are served, so that in the second case the cap ends the search
  // and not a lack of offers.
  for (int n = 0; n < pm_promo::kMaxOffers + 2; ++n)
    serve("loadbannerown-" + std::to_string(n) + ".xml",
          offer("com.app" + std::to_string(n), "{server}/pic.png", "https://store.example/" + std::to_string(n)));
  startServer();
  struct Case {
    const char* name;
    int installedApps;  ///< com.app0 … are installed
    int shownOffer;     ///< -1: none
  } cases[] = {{"two installed", 2, 2}, {"every offer installed", pm_promo::kMaxOffers + 2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    installed.clear();
    for (int i = 0; i < c.installedApps; ++i) installed.insert("com.app" + std::to_string(i));
    const std::size_t before = server().requests("?load=").size();
    QuietLog quiet;
    auto* ad = makePromo<pm_owninterstitial>(engine());
    if (c.shownOffer >= 0) {
      ASSERT_TRUE(runUntil([&] { return ad->showing(); }));
      EXPECT_EQ(ad->offerAsked(), c.shownOffer);
      EXPECT_EQ(ad->blink, "https://store.example/" + std::to_string(c.shownOffer));
      ad->closenow();
    }
    ASSERT_TRUE(runUntil([&] { return engine().find("Promo") == nullptr; }));
    // Offers are numbered from 0, so showing offer 2 takes three loads: 0, 1 and 2. With every
    // offer installed the search stops after kMaxOffers loads.
    const int asked = c.shownOffer >= 0 ? c.shownOffer + 1 : pm_promo::kMaxOffers;
    const auto loads = server().requests("?load=");
    ASSERT_EQ(loads.size(), before + static_cast<std::size_t>(asked));
    for (int n = 0; n < asked; ++n)
      EXPECT_EQ(loads[before + static_cast<std::size_t>(n)].rfind(
                    "GET /loadbannerown.php?load=" + std::to_string(n) + "&bid=", 0),
                0u);
    if (c.shownOffer < 0) {
      EXPECT_TRUE(quiet.capture.contains("offers is for an installed app"));
      ASSERT_TRUE(runUntil([&] { return !server().requests("installcheck").empty(); }));
      EXPECT_EQ(server().requests("installcheck").back().find("&adid="), std::string::npos)
          << "the in-house interstitial sends no adid";
    }
  }
}

// The answers fail one step later each time: while parsing, at the missing banner, and at a banner
// without its adcounter. Each must log its own reason and still remove the node.
TEST_F(InterstitialTest, AFailedAnswerEndsTheInterstitialAndCleansUpWithoutPausingTheGame) {
  struct Case {
    const char* answer;
    const char* line;
  } cases[] = {{"this is not xml <", "not XML"},
               {"<root><nothing/></root>", "no \"banner\" element"},
               {"<root><banner><packed>zero</packed></banner></root>", "no \"adcounter\" element"}};
  startServer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    serve("loadbanner.xml", c.answer);
    // Makes the launch one that would show a picture, so the bad answer is what ends it and not
    // the first-launch rule.
    laterLaunch();
    QuietLog quiet;
    makePromo<pm_interstitial>(engine());
    ASSERT_TRUE(runUntil([&] { return engine().find("Promo") == nullptr; })) << "the node does not stay forever";
    EXPECT_TRUE(quiet.capture.contains(c.line));
    EXPECT_EQ(engine().time().timeScale, 1.0f);
  }
}

TEST_F(InterstitialTest, NothingIsAskedOfTheServerBeforeConsentAndEverythingAfterCarriesTheDeviceId) {
  serve("loadbanner.xml", offer("com.pelmora.other", "{server}/pic.png", "https://store.example/a",
                                "<showadcompany>3</showadcompany><adcounter>1</adcounter>"));
  serve("loadbannerrec.xml", offer("com.pelmora.other", "{server}/pic.png", "https://store.example/b"));
  // With false the server runs but the consent stays open, which is the state this test is about.
  startServer(false);
  laterLaunch();
  QuietLog quiet;
  auto* ad = makePromo<pm_interstitial>(engine());
  makePromo<pm_banner>(engine());
  // The privacy screen asks, as at a start with an ad server and no answer yet.
  engine().createNode("Prompt")->addComponent<PrivacyConsentPrompt>();
  // A second of frames and of the wall clock: the waiting ones look four times.
  EXPECT_FALSE(runUntil([&] { return !server().requests().empty(); }, 1.0));
  EXPECT_EQ(server().requests(), std::vector<std::string>{}) << "nothing before the player answers";
  EXPECT_FALSE(ad->showing());
  const auto info = quiet.capture.texts(LogLevel::Info);
  // Two lines for two waiting components, although each looks several times during that second.
  EXPECT_EQ(std::count_if(info.begin(), info.end(),
                          [](const std::string& l) { return l.find("waiting for the player's privacy consent") != l.npos; }),
            2) << "each says once that it waits";
  ChannelDialogs* dialogs = ChannelDialogs::existing();
  ASSERT_NE(dialogs, nullptr);
  ASSERT_TRUE(dialogs->privacy->view->activeInHierarchy());

  ASSERT_TRUE(ui().click("ChannelDialogs/Canvas/Privacy/Box/Agree"));
  // The Agree button alone sets both components going; neither is created again or called from
  // here.
  ASSERT_TRUE(runUntil([&] { return ad->showing() && server().requests("impressieok").size() == 2; }));
  std::size_t scripts = 0;
  for (const std::string& r : server().requests()) {
    if (r.find(".php") == std::string::npos) continue;  // the pictures
    ++scripts;
    EXPECT_NE(r.find("&deviceid=" + DeviceId::get()), std::string::npos) << r;
  }
  // Two components with two script requests each make 4. The pictures come from the same server,
  // which is why they are left out above.
  EXPECT_EQ(scripts, 4u) << "an offer and an impression for each";
  EXPECT_EQ(DeviceId::get().size(), 32u);
}

}  // namespace
}  // namespace wh::test
