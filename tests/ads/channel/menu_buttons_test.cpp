// The channel's buttons on the menu's main screen, in the real Menu scene:
// hidden on the Pc platform, and with a loopback host whose settings ask for
// them shown, labelled and sending their commands.
#include "ads/LoopbackHost.h"
#include "game/flow/flow_rig.h"

#include "ads/channel/ADEvent.h"
#include "ads/channel/ChannelDialogs.h"
#include "ads/channel/ChannelHost.h"
#include "ads/channel/ClientIde.h"
#include "ads/placement/AdServerSettings.h"
#include "engine/ui/Text.h"
#include "game/save/PlayerPrefsHelper.h"

namespace wh::test {
namespace {

constexpr const char* kRow = "Canvas/Main/Channel buttons";
const char* const kButtons[] = {"Privacy", "More games", "Mail", "Log out"};

class MenuChannelButtonsTest : public FlowTest {
 protected:
  void TearDown() override {
    ChannelHost::configure(nullptr);
    FlowTest::TearDown();
  }
  Node* button(const char* name) { return ui().find(std::string(kRow) + "/" + name); }
  void openMenu() {
    PlayerPrefsHelper::SetExecutionCount(1);  // an odd launch: no rate prompt over the menu
    ASSERT_TRUE(engine().scenes().loadScene("Menu"));
    ASSERT_TRUE(runUntilScene("Menu", 5));
    frames(3);
  }
};

TEST_F(MenuChannelButtonsTest, OnThePcPlatformNoneShows) {
  engine().system<ChannelHost>();
  openMenu();
  ASSERT_NE(ui().find(kRow), nullptr);
  for (const char* name : kButtons) {
    ASSERT_NE(button(name), nullptr) << name;
    EXPECT_FALSE(button(name)->activeInHierarchy()) << name;
  }
}

TEST_F(MenuChannelButtonsTest, AHostThatAsksForThemGetsThemShownAndTheirCommands) {
  AdServerSettings::setConsent(true);  // the more-games wall is an ad
  PlayerPrefsHelper::SaveGold(500);
  LoopbackHost host;
  ChannelHost::configure(host.connectGame());
  engine().system<ChannelHost>();
  ASSERT_EQ(host.commands(2, engine()).size(), 2u);  // the handshake
  openMenu();
  const auto asked = host.commands(1, engine());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["call"], ClientIde::ChannelInfo) << "the row asks for the channel's settings";
  host.send(R"({"answer":"callChannel","settings":{"channelName":"test","platform":"Android","ysclBtn":true,)"
            R"("moreGames":true,"showMail":true,"mail":"help@example.org","showLogout":true}})");
  ASSERT_TRUE(runUntil([&] { return button("Log out")->activeInHierarchy(); }, 2));
  for (const char* name : kButtons) EXPECT_TRUE(button(name)->activeInHierarchy()) << name;
  EXPECT_EQ(ui().text(std::string(kRow) + "/Mail"), std::string(ADEvent::kMailPrefix) + "help@example.org");

  struct Click {
    const char* button;
    const char* command;
  };
  for (const Click c : {Click{"Privacy", ClientIde::Yscl}, Click{"More games", ClientIde::MoreExciting}}) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(ui().reachable(std::string(kRow) + "/" + c.button)) << "nothing covers it";
    ASSERT_TRUE(ui().click(std::string(kRow) + "/" + c.button));
    const auto sent = host.commands(1, engine());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["call"], c.command);
  }
  // Log-out: everything saved goes, the toast says so, and the host's quit dialog follows.
  ASSERT_TRUE(ui().click(std::string(kRow) + "/Log out"));
  EXPECT_EQ(PlayerPrefsHelper::GetGold(), 0);
  ChannelDialogs* dialogs = ChannelDialogs::existing();
  ASSERT_NE(dialogs, nullptr);
  EXPECT_TRUE(dialogs->toast->activeInHierarchy());
  EXPECT_EQ(dialogs->toastText->text, ChannelDialogs::kLogoutToast);
  frames(static_cast<int>((ChannelDialogs::kQuitAfterLogoutSeconds + 0.5f) * 60));
  const auto quit = host.commands(1, engine());
  ASSERT_EQ(quit.size(), 1u);
  EXPECT_EQ(quit[0]["call"], ClientIde::Quit);
}

}  // namespace
}  // namespace wh::test
