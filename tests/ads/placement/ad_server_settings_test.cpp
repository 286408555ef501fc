/*
 * Checks which ad server addresses are accepted, which of two sources wins and how the game
 * behaves with none. check() answers with the reason for a refusal, or empty text when the address
 * is taken, and server() gives the address in force or empty text. The address for the run and the
 * stored one are both shared state, so the order of the set and clear calls matters.
 */
#include "ads/AdsTestSupport.h"

#include "engine/services/KeyValueStore.h"

namespace wh::test {
namespace {

class AdServerSettingsTest : public AdsTest {};

// The whole host name decides: 127.0.0.1.example.org merely begins like a loopback address and is
// refused over plain http.
TEST_F(AdServerSettingsTest, TakesHttpsAnywhereAndPlainHttpOnlyOnLoopback) {
  struct Case {
    const char* url;
    const char* refusal;  ///< empty: taken
  } cases[] = {{"https://ads.example.org", ""},
               {"https://ads.example.org:8443/promo/", ""},
               {"http://127.0.0.1:8080", ""},
               {"http://localhost:9000", ""},
               {"http://[::1]:9000", ""},
               {"http://ads.example.org", "plain http is taken only for 127.0.0.1 or localhost; use https"},
               {"http://127.0.0.1.example.org", "plain http is taken only for 127.0.0.1 or localhost; use https"},
               {"ftp://127.0.0.1", "expected an https address, not ftp:"},
               {"ads.example.org", "expected an address like https://ads.example.org"},
               {"", "expected an address like https://ads.example.org"}};
  for (const Case& c : cases) EXPECT_EQ(AdServerSettings::check(c.url), c.refusal) << c.url;
}

TEST_F(AdServerSettingsTest, TheCommandLineWinsOverTheStoreAndARefusedStoredAddressMeansNoAdsWithOneLine) {
  EXPECT_EQ(AdServerSettings::server(), "") << "none by default";
  // Stored with a trailing slash and returned without it.
  KeyValueStore::shared().setString(AdServerSettings::kServerKey, "https://ads.example.org/");
  EXPECT_EQ(AdServerSettings::server(), "https://ads.example.org");
  AdServerSettings::setForRun("http://127.0.0.1:1234");
  EXPECT_EQ(AdServerSettings::server(), "http://127.0.0.1:1234");
  // Clears the address for the run; while it is set, the stored one below would not be consulted.
  AdServerSettings::setForRun({});
  KeyValueStore::shared().setString(AdServerSettings::kServerKey, "http://ads.example.org");
  QuietLog quiet;
  EXPECT_EQ(AdServerSettings::server(), "");
  // Asked twice on purpose: the single error expected below shows that a refusal is reported once
  // and not on each call.
  EXPECT_EQ(AdServerSettings::server(), "");
  EXPECT_EQ(quiet.capture.texts(LogLevel::Error),
            std::vector<std::string>{"ads: the stored setting \"adServer\" (http://ads.example.org): plain http is "
                                     "taken only for 127.0.0.1 or localhost; use https; playing without ads"});
  EXPECT_FALSE(AdServerSettings::consent()) << "no consent until the player gives it";
}

TEST_F(AdServerSettingsTest, WithoutAServerTheGameRunsWithoutAdsAndSaysSoInOneLine) {
  ASSERT_TRUE(engine().scenes().loadScene("Demo"));
  // Spans both launches, so a size of one means the second launch added no line.
  QuietLog quiet;
  for (int launch = 0; launch < 2; ++launch) {
    resetRun();
    engine().createNode("Launch")->addComponent<pm_interstitial>();
    // The node disappearing is the sign that the component has given up.
    ASSERT_TRUE(runUntil([&] { return engine().find("Launch") == nullptr; }));
  }
  EXPECT_EQ(quiet.capture.lines().size(), 1u);
  EXPECT_TRUE(quiet.capture.contains("ads: no ad server set"));
  EXPECT_EQ(WebRequests::pending(), 0u);
}

}  // namespace
}  // namespace wh::test
