/*
 * Follows the small promo pictures from the served offer to the screen, and from a tap to the
 * opened link. A pm_banner takes its offers from loadbannerrec and a pm_moregames from loadbanner;
 * both fetch the picture the offer names and put it into their image. The checks read the
 * components, the links collected in opened, the log and the server's request list, which keeps
 * growing through a test.
 */
#include "ads/PromoRig.h"

#include "engine/services/KeyValueStore.h"
#include "game/save/PlayerPrefsHelper.h"

namespace wh::test {
namespace {

class BannerTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    ASSERT_TRUE(engine().scenes().loadScene("Demo"));
    serve("pic.png", smallPng());
  }
};

// A tap reports the click and loads offer 1 whether or not the link may be opened; a refused link
// differs just in the log line and in opened staying empty.
TEST_F(BannerTest, ATapOpensOnlyHttpsAndStoreLinksAndThenLoadsOffer1) {
  startServer();
  struct Case {
    const char* link;
    bool opens;
  } cases[] = {{"https://store.example/app?id=7", true},
               {"market://details?id=com.pelmora.other", true},
               {"javascript:alert(document.cookie)", false},
               {"http://store.example/app", false},
               {"file:///etc/passwd", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    serve("loadbannerrec.xml", offer("com.pelmora.other", "{server}/pic.png", c.link));
    opened.clear();
    // The server keeps its list from case to case, so the count before the tap is the base. In the
    // third case it is 2, and the tap has to bring both the offer 1 loads and the clicks to 3.
    const std::size_t offers1 = server().requests("?load=1").size();
    QuietLog quiet;
    auto* banner = makePromo<pm_banner>(engine());
    ASSERT_TRUE(runUntil([&] { return banner->bannerimg != nullptr; }));
    EXPECT_TRUE(banner->instImage->enabled());
    EXPECT_EQ(banner->instImage->currentPicture(), banner->bannerimg);
    banner->OnClick();
    ASSERT_TRUE(runUntil([&] { return server().requests("?load=1").size() > offers1; })) << "offer 1 after the tap";
    EXPECT_EQ(server().requests("/loadbannerrec.php?clicked=1").size(), offers1 + 1);
    if (c.opens) {
      EXPECT_EQ(opened, std::vector<std::string>{c.link});
    } else {
      EXPECT_TRUE(opened.empty());
      EXPECT_TRUE(quiet.capture.contains("pm_banner: link refused"));
    }
    Node::destroy(banner->node());
    frames(1);
  }
}

TEST_F(BannerTest, TheMoreGamesPictureComesFromTheInterstitialsScriptAndStoresItsShowTimeOut) {
  serve("loadbanner.xml", offer("com.pelmora.other", "{server}/pic.png", "https://store.example/a",
                                "<showtimeout>15</showtimeout>"));
  startServer();
  auto* more = makePromo<pm_moregames>(engine());
  ASSERT_TRUE(runUntil([&] { return more->bannerimg != nullptr; }));
  EXPECT_TRUE(more->instImage->enabled());
  // The offer gives the time-out in minutes and the store holds the Unix second at which it ends:
  // 15 becomes now plus 900 s. The comparison is exact, so the clock must give the same second
  // here as when the value was stored.
  EXPECT_EQ(KeyValueStore::shared().getInt(PlayerPrefsHelper::kPmInstShowTimeoutKey),
            FileTime::toUnixSeconds(FileTime::now()) + 15 * 60);
  ASSERT_TRUE(runUntil([&] { return !server().requests("/loadbanner.php?impressieok=1").empty(); }));
  EXPECT_TRUE(server().requests("installcheck").empty()) << "no installed-app check for a menu picture";
}

TEST_F(BannerTest, APictureTooLargeInBytesOrInPixelsOrFromAPlainAddressIsRefused) {
  // The file begins as a valid picture and goes on with 50 MiB of zeros, so its length alone is
  // the ground for refusal. The next one is the opposite: 20000 × 20000 claims 400 million pixels,
  // whatever the number of bytes.
  serve("big.png", smallPng() + std::string(50u << 20, '\0'));
  serve("huge.png", pngClaiming(20000, 20000));
  startServer();
  struct Case {
    const char* image;
    const char* line;
  } cases[] = {{"{server}/big.png", "larger than 4194304 bytes"},
               {"{server}/huge.png", "20000 × 20000 pixels is more than the 4194304 allowed"},
               {"http://ads.example.org/pic.png", "pictures come only over https"},
               {"javascript:void(0)", "not a web address"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    serve("loadbannerrec.xml", offer("com.pelmora.other", c.image, "https://store.example/a"));
    QuietLog quiet;
    auto* banner = makePromo<pm_banner>(engine());
    ASSERT_TRUE(runUntil([&] { return quiet.capture.contains(c.line); }, 20));
    // Two more frames give a picture that slipped through the chance to appear before its absence
    // is checked.
    frames(2);
    EXPECT_FALSE(banner->instImage->enabled());
    EXPECT_EQ(banner->bannerimg, nullptr);
    EXPECT_TRUE(server().requests("impressieok").empty()) << "nothing shown, nothing reported";
    Node::destroy(banner->node());
    frames(1);
  }
}

}  // namespace
}  // namespace wh::test
