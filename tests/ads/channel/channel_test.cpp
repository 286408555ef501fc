// The channel bridge against a loopback host: a real TCP connection on
// 127.0.0.1, the test playing the host's side of the line protocol.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "ads/LoopbackHost.h"
#include "ads/channel/ChannelHost.h"
#include "ads/channel/ClientIde.h"
#include "ads/channel/JPrivacyPolicy.h"
#include "ads/channel/MyADManager.h"
#include "ads/channel/NativeNotificationListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/services/LineLink.h"
#include "engine/services/DeviceServices.h"
#include "game/SaveTestSupport.h"

namespace wh {
namespace {

using nlohmann::json;

using test::LoopbackHost;

// Runs the bridge against a real socket and records links in a vector instead of opening them.
// Both the link handler and the configured host are static, so they outlive an engine and have to
// be undone after each test.
class ChannelTest : public test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // The handler captures this fixture, so TearDown must replace it before the fixture is
    // destroyed.
    LinkOpener::setHandler([this](const std::string& url) { opened.push_back(url); });
  }
  void TearDown() override {
    LinkOpener::setHandler({});
    ChannelHost::configure(nullptr);
    SaveTest::TearDown();
  }
  /// An engine whose channel host is connected to `host`; the handshake taken.
  ChannelHost& start(Engine& engine, LoopbackHost& host) {
    // The connection is configured before the engine is first asked for the system, so the host is
    // there when the channel comes up.
    ChannelHost::configure(host.connectGame());
    ChannelHost& channel = engine.system<ChannelHost>();
    // Taking the two opening commands off the socket here means a later commands(1) returns the
    // command under test and not the handshake.
    auto handshake = host.commands(2, engine);
    // ASSERT needs a function returning void and this one returns a reference, so the size is
    // expected first and then tested again before indexing.
    EXPECT_EQ(handshake.size(), 2u);
    if (handshake.size() == 2) {
      EXPECT_EQ(handshake[0]["call"], ClientIde::Ready);
      EXPECT_EQ(handshake[1]["call"], ClientIde::ChannelInfo);
    }
    return channel;
  }
  /// Runs frames until `done` or a second has passed (answers cross a real socket).
  template <typename F>
  void frameUntil(Engine& engine, F done) {
    // The deadline is two seconds on the steady clock. Running out of time is not reported here,
    // so callers must check the outcome themselves.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < until) {
      // Zero-length frames let the engine take in host messages without any game time passing, and
      // the short sleep gives the socket time to deliver.
      engine.frame(0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Gives consent the way the dialog does, on a temporary component that belongs to no node. Tests
  // that expect an ad command must call it first.
  static void agree() { JPrivacyPolicy().onEnter(); }

  std::vector<std::string> opened;
};

TEST_F(ChannelTest, ChannelInfoFillsTheSettings) {
  struct Case {
    const char* settings;
    InitChannel channel;
    ChannelPlatform platform;
    bool showLogout;
  };
  // Names have to match the enum spelling, including Ohter. In the third case showLogout is the
  // text "yes" and not a boolean, so it counts as false.
  const Case cases[] = {
      {R"({"channelName":"vivo","platform":"Android","mail":"help@example.org","showLogout":true})",
       InitChannel::vivo, ChannelPlatform::Android, true},
      {R"({"channelName":"huawei_o_rpk","platform":"Rpk"})", InitChannel::huawei_o_rpk, ChannelPlatform::Rpk, false},
      {R"({"channelName":"wx","platform":"Ohter","showLogout":"yes"})", InitChannel::wx, ChannelPlatform::Ohter, false},
      // Names outside the lists keep the defaults, the rest of the object still counts.
      {R"({"channelName":"nowhere","platform":"Pc","moreGames":true})", InitChannel::Null, ChannelPlatform::Pc, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Engine engine;
    LoopbackHost host;
    ChannelHost& channel = start(engine, host);
    int heard = 0;
    // Added before the host sends, so the answer cannot be missed. The count also proves that one
    // answer raises one event.
    channel.OnChannel.add([&](const ChannelObj&) { ++heard; });
    host.send(std::string(R"({"answer":"callChannel","settings":)") + c.settings + "}");
    frameUntil(engine, [&] { return heard > 0; });
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(channel.settings().initChannel, c.channel);
    EXPECT_EQ(channel.settings().platform, c.platform);
    EXPECT_EQ(channel.settings().showLogout, c.showLogout);
  }
}

TEST_F(ChannelTest, EachPlacementSendsItsCommandOnceConsented) {
  using M = MyADManager;
  struct Case {
    const char* what;
    // A member pointer lets the same table drive both passes, first without consent and then with
    // it.
    void (M::*show)();
    const char* command;
    const char* param;
    bool test;
    bool isAd;
  };
  const Case cases[] = {
      {"101", &M::ShowAd101, ClientIde::Native, "101", false, true},
      {"103", &M::ShowAd103, ClientIde::Native, "103", false, true},
      {"105", &M::ShowAd105, ClientIde::Native, "105", false, true},
      {"105 test", &M::ShowAD105Test, ClientIde::Native, "105", true, true},
      {"106", &M::ShowAd106, ClientIde::Native, "106", false, true},
      {"108", &M::ShowAd108, ClientIde::Native, "108", false, true},
      {"interstitial", &M::ShowADInterstitialTest, ClientIde::Interstitial, "", true, true},
      {"quit", &M::ShowQuit, ClientIde::Quit, "", false, false},
      {"privacy", &M::ShowYszc, ClientIde::Yscl, "", false, false},
      {"log-out", &M::ShowADLogout, ClientIde::Logout, "", false, false},
  };
  Engine engine;
  LoopbackHost host;
  start(engine, host);
  M& ads = M::Instance();
  // Before consent only the dialogs go out; no ad is asked for.
  for (const Case& c : cases) (ads.*c.show)();
  // Ten calls were made without consent and three commands are expected, in call order: quit,
  // privacy and log-out. The seven ad calls must leave nothing on the wire.
  std::vector<json> before = host.drain();
  std::vector<std::string> names;
  for (auto& m : before) names.push_back(m["call"]);
  EXPECT_EQ(names, (std::vector<std::string>{ClientIde::Quit, ClientIde::Yscl, ClientIde::Logout}));

  agree();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (ads.*c.show)();
    // Each command is taken before the next call, so a late or extra one would show up as a
    // mismatch in a following case.
    auto sent = host.commands(1, engine);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["call"], c.command);
    // A missing key reads as the default, so a dialog command may leave out param and test
    // altogether.
    EXPECT_EQ(sent[0].value("param", ""), c.param);
    EXPECT_EQ(sent[0].value("test", false), c.test);
  }
}

TEST_F(ChannelTest, AFailedVideoRaisesTheAlertAndReportsFalse) {
  Engine engine;
  LoopbackHost host;
  start(engine, host);
  agree();
  std::vector<bool> results;
  MyADManager::Instance().ShowAD(MyADManager::MyAdType::ADShowVideo, "gold", false,
                                 [&](bool ok) { results.push_back(ok); });
  auto sent = host.commands(1, engine);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["param"], "gold");
  // The answer repeats the id of the command it belongs to, which is how the bridge finds the
  // callback waiting for it.
  host.send(json{{"answer", "callFail"}, {"id", sent[0]["id"]}, {"info", "no fill"}}.dump());
  frameUntil(engine, [&] { return !results.empty(); });
  EXPECT_EQ(results, std::vector<bool>{false});
  // The alert must be taken off the socket before the second video is requested, or the next
  // commands(1) would return it in place of the video command.
  auto alert = host.commands(1, engine);
  ASSERT_EQ(alert.size(), 1u);
  EXPECT_EQ(alert[0]["call"], ClientIde::Alert);
  EXPECT_EQ(alert[0]["param"], MyADManager::kVideoFailedText);

  // The same request again, this time answered with callMsg. The result list growing from {false}
  // to {false, true} shows that each callback ran once.
  MyADManager::Instance().ShowAD(MyADManager::MyAdType::ADShowVideo, "gold", false,
                                 [&](bool ok) { results.push_back(ok); });
  sent = host.commands(1, engine);
  ASSERT_EQ(sent.size(), 1u);
  host.send(json{{"answer", "callMsg"}, {"id", sent[0]["id"]}, {"info", "finished"}}.dump());
  frameUntil(engine, [&] { return results.size() == 2; });
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST_F(ChannelTest, BadHostMessagesAreRefusedAndTheNextOneStillCounts) {
  Engine engine;
  LoopbackHost host;
  ChannelHost& channel = start(engine, host);
  LogCapture log;
  // Six bad lines go out in one write, the last ten characters over the limit. The overlong one
  // must be dropped up to its newline, or the valid message after it would be lost with it.
  host.sendRaw("not json\n[1,2]\n{\"kind\":1}\n{\"answer\":\"teleport\"}\n{\"answer\":\"callMsg\"}\n" +
               std::string(LineLink::kDefaultMaxLine + 10, 'x') + "\n");
  host.send(R"({"answer":"callChannel","settings":{"channelName":"oppo"}})");
  // Messages arrive in order, so once oppo has been applied the refusals before it have been
  // handled and can be looked up in the log.
  frameUntil(engine, [&] { return channel.settings().initChannel == InitChannel::oppo; });
  EXPECT_EQ(channel.settings().initChannel, InitChannel::oppo);
  for (const char* refusal : {"not a JSON object: not json", "no \"answer\" naming its kind", "unknown kind \"teleport\"",
                              "callMsg without the \"id\"", "1 line(s) longer than 65536 bytes"})
    EXPECT_TRUE(log.contains(std::string("Channel: refused a host message: ") + refusal)) << refusal;
}

TEST_F(ChannelTest, NotificationsOpenOnlyStorePagesAndHttpsAddresses) {
  Engine engine;
  LoopbackHost host;
  start(engine, host);
  Node* n = engine.createNode("Notifications");
  n->addComponent<NativeNotificationListener>();
  struct Case {
    const char* action;
    const char* info;
    const char* opened;  ///< empty: refused or ignored
  };
  // The opengame value is percent-encoded into a single query value: x&id=evil becomes
  // x%26id%3Devil and cannot add a second id. Web addresses are passed on unchanged or not opened
  // at all.
  const Case cases[] = {
      {"openurl", "https://example.org/news?a=1", "https://example.org/news?a=1"},
      {"openurl", "http://example.org/", ""},
      {"openurl", "javascript:alert(1)", ""},
      {"openurl", "file:///etc/passwd", ""},
      {"openurl", "https://example.org/a b", ""},
      {"opengame", "com.example.game", "market://details?id=com.example.game"},
      {"opengame", "x&id=evil", "market://details?id=x%26id%3Devil"},
      {"dance", "https://example.org/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + c.info);
    opened.clear();
    // Tells a refused notification from one that has not arrived yet, since both leave the opened
    // list empty.
    bool seen = false;
    auto id = engine.system<ChannelHost>().OnNotification.add([&](auto&) { seen = true; });
    host.send(json{{"answer", "notification"}, {"data", {{"action", c.action}, {"actioninfo", c.info}}}}.dump());
    frameUntil(engine, [&] { return seen; });
    // The listener refers to a local of this round, so it has to go before the round ends.
    engine.system<ChannelHost>().OnNotification.remove(id);
    EXPECT_TRUE(seen);
    if (*c.opened)
      EXPECT_EQ(opened, std::vector<std::string>{c.opened});
    else
      EXPECT_TRUE(opened.empty());
  }
}

TEST_F(ChannelTest, WithNoHostTheGameIsThePcPlatformAndCallsAreLoggedNoOps) {
  Engine engine;
  LogCapture log;
  ChannelHost& channel = engine.system<ChannelHost>();
  // With consent given, the missing host is the one reason left for the ad not being sent.
  agree();
  MyADManager::Instance().ShowAd101();
  engine.frame(0.0f);
  EXPECT_FALSE(channel.connected());
  EXPECT_EQ(channel.settings().platform, ChannelPlatform::Pc);
  EXPECT_TRUE(log.contains("Channel: no host; running as the Pc platform"));
  EXPECT_TRUE(log.contains("Channel: no host; ADShowNative not sent"));
}

TEST_F(ChannelTest, AHostThatLeavesIsReportedOnceAndCallsStopQuietly) {
  Engine engine;
  LoopbackHost host;
  ChannelHost& channel = start(engine, host);
  LogCapture log;
  host.close();
  // The closed socket is noticed during a frame, and the log line is the sign of it. The capture
  // starts after the handshake, so earlier lines cannot end the wait.
  frameUntil(engine, [&] { return !log.lines().empty(); });
  agree();
  for (int i = 0; i < 3; ++i) MyADManager::Instance().ShowAd101();
  engine.frame(0.0f);
  int reports = 0;
  // Counts log lines that mention the host, so three calls after the loss must not add to the
  // single report.
  for (auto& l : log.lines()) reports += l.text.find("the host") != std::string::npos;
  EXPECT_EQ(reports, 1);
  // Stays true after the loss: it tells that the run was given a host, not that the link is still
  // alive.
  EXPECT_TRUE(channel.connected());
}

}  // namespace
}  // namespace wh
