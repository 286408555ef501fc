/*
 * Exercises the web layer beneath the ads: requests whose answers are handed over by
 * WebRequests::pump(), the escaping of values, the splitting of addresses, and picture decoding
 * under a pixel cap. The request tests talk to a local server that answers and to one that stays
 * silent; the others call the functions directly. Limits are tried at the boundary and one step
 * beyond it.
 */
#include "ads/AdsTestSupport.h"

#include "engine/services/WebPicture.h"

namespace wh::test {
namespace {

class WebRequestsTest : public AdsTest {
 protected:
  // Turns the asynchronous get() into a plain call by pumping until the callback has run. The
  // callback writes to locals by reference, so the method has to stay until then; 20 s is well
  // beyond the 5 s that the longest case allows.
  WebAnswer fetch(const std::string& url, WebLimits limits = {}) {
    WebAnswer got;
    bool done = false;
    WebRequests::get(url, [&](const WebAnswer& a) { got = a, done = true; }, limits);
    EXPECT_FALSE(done) << "answers never arrive from inside the request";
    const auto began = std::chrono::steady_clock::now();
    while (!done && std::chrono::steady_clock::now() - began < std::chrono::seconds(20)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      WebRequests::pump();
    }
    EXPECT_TRUE(done);
    return got;
  }
};

TEST_F(WebRequestsTest, AnswersArriveOnThePumpWithinTheirSizeCapAndTimeOut) {
  serve("ten.txt", "0123456789");
  startServer();
  SilentServer silent;
  struct Case {
    std::string url;
    WebLimits limits;
    bool succeeds;
    // Empty means that the wording is not compared; a failing case must still give some error
    // text.
    std::string error;
  } cases[] = {{server().url() + "/ten.txt", {5000, 10}, true, ""},
               {server().url() + "/ten.txt", {5000, 9}, false, server().url() + "/ten.txt: the answer is larger than 9 bytes"},
               {server().url() + "/missing.txt", {5000, 100}, false, server().url() + "/missing.txt: HTTP status 404"},
               {silent.url() + "/", {300, 100}, false, silent.url() + "/: no answer within 300 ms"},
               {"file:///etc/hostname", {300, 100}, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const WebAnswer a = fetch(c.url, c.limits);
    EXPECT_EQ(a.succeeded, c.succeeds);
    if (c.succeeds) {
      EXPECT_EQ(a.text(), "0123456789");
    } else {
      EXPECT_FALSE(a.error.empty());
    }
    if (!c.error.empty()) {
      EXPECT_EQ(a.error, c.error);
    }
  }
  // Failed and timed-out requests must leave the pending list just as answered ones do.
  EXPECT_EQ(WebRequests::pending(), 0u);
}

TEST_F(WebRequestsTest, EscapesEveryValueAndReadsTheAddressesItChecks) {
  // The escaping works on UTF-8 bytes, so ä becomes the two groups %C3%A4.
  EXPECT_EQ(WebRequests::escape("my game & co/ä=1?"), "my%20game%20%26%20co%2F%C3%A4%3D1%3F");
  EXPECT_EQ(WebRequests::escape("A-z_0.9~"), "A-z_0.9~");
  struct Case {
    const char* url;
    const char* scheme;
    const char* host;
    bool loopback;
  } cases[] = {{"https://Ads.Example.org:443/x?y", "https", "ads.example.org", false},
               {"http://127.0.0.1:80/", "http", "127.0.0.1", true},
               {"http://user@127.0.0.9/", "http", "127.0.0.9", true},
               {"http://[::1]:8/", "http", "::1", true},
               {"http://127.0.0.1.evil.org/", "http", "127.0.0.1.evil.org", false},
               {"javascript:alert(1)", "javascript", "", false}};
  for (const Case& c : cases) {
    UrlParts p;
    ASSERT_TRUE(parseUrl(c.url, p)) << c.url;
    EXPECT_EQ(p.scheme, c.scheme);
    EXPECT_EQ(p.host, c.host);
    EXPECT_EQ(isLoopbackHost(p.host), c.loopback) << c.url;
  }
  UrlParts p;
  EXPECT_FALSE(parseUrl("no scheme here", p));
}

TEST_F(WebRequestsTest, APictureIsDecodedOnlyWithinItsPixelCap) {
  std::string error;
  const std::string png = smallPng();
  const std::vector<std::uint8_t> bytes(png.begin(), png.end());
  PictureRef pic = WebPicture::decode(bytes, "https://a/p.png", 4, &error);
  ASSERT_NE(pic, nullptr) << error;
  // 2 × 2 gives 4 pixels, which a cap of 4 accepts and a cap of 3 refuses.
  EXPECT_EQ(pic->width * pic->height, 4);
  EXPECT_EQ(WebPicture::decode(bytes, "https://a/p.png", 3, &error), nullptr);
  EXPECT_EQ(error, "https://a/p.png: 2 × 2 pixels is more than the 3 allowed");
  const std::string huge = pngClaiming(20000, 20000);
  // 1L << 22 is 4194304, against 400 million claimed pixels.
  EXPECT_EQ(WebPicture::decode({huge.begin(), huge.end()}, "https://a/h.png", 1L << 22, &error), nullptr);
  EXPECT_EQ(error, "https://a/h.png: 20000 × 20000 pixels is more than the 4194304 allowed");
}

}  // namespace
}  // namespace wh::test
