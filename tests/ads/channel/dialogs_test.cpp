// The game's own channel dialogs (no host: the Pc platform), the consent
// prompt and the channel buttons, through the real widgets.
#include <gtest/gtest.h>
#include <unistd.h>

#include "ads/channel/ADEvent.h"
#include "ads/channel/ChannelDialogs.h"
#include "ads/channel/ChannelHost.h"
#include "ads/channel/JPrivacyPolicy.h"
#include "ads/channel/MyADManager.h"
#include "ads/placement/AdServerSettings.h"
#include "common/ScreenBox.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/services/LineLink.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "game/SaveTestSupport.h"
#include "game/save/PlayerPrefsHelper.h"

namespace wh {
namespace {

// Drives the dialogs by clicking widgets by path. Saved data comes from SaveTest, whose relaunch()
// lets a test check what was really stored.
class ChannelDialogsTest : public test::SaveTest {
 protected:
  void TearDown() override {
    // The configured host is static, so a link left behind would turn the next no-host test into
    // one with a host.
    ChannelHost::configure(nullptr);
    SaveTest::TearDown();
  }
  // A null node counts as not shown, so EXPECT_FALSE(shown(...)) also passes when the node does
  // not exist.
  static bool shown(Node* n) { return n && n->activeInHierarchy(); }
  // Advances in steps of 0.1 s. The sum is a float, so checks should keep some distance from the
  // exact moment a timer ends.
  static void frames(Engine& e, float seconds) {
    for (float t = 0; t < seconds; t += 0.1f) e.frame(0.1f);
  }
};

TEST_F(ChannelDialogsTest, WithNoHostTheQuitDialogIsTheGamesOwnAndNoKeepsPlaying) {
  Engine engine;
  engine.system<ChannelHost>();
  MyADManager::Instance().ShowQuit();
  // The dialogs exist as a result of ShowQuit. This lookup may give null, so the assert guards the
  // uses below.
  ChannelDialogs* dialogs = ChannelDialogs::existing();
  ASSERT_NE(dialogs, nullptr);
  engine.frame(0.02f);
  EXPECT_TRUE(shown(dialogs->quitDialog));
  UiTestDriver ui(engine, 1.0f / 60.0f);
  ASSERT_TRUE(ui.click("ChannelDialogs/Canvas/Quit dialog/Box/No"));
  EXPECT_FALSE(shown(dialogs->quitDialog));
  EXPECT_FALSE(engine.quitRequested());
  // Opened a second time to show that No merely hid the dialog and left it usable.
  MyADManager::Instance().ShowQuit();
  engine.frame(0.02f);
  ASSERT_TRUE(ui.click("ChannelDialogs/Canvas/Quit dialog/Box/Yes"));
  // Yes sets a request on the engine and does not end the process, which is why the test can read
  // it.
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(ChannelDialogsTest, LogOutAsksFirstThenDeletesEverythingToastsAndOffersToQuit) {
  // Three kinds of data, a number, an unlock and a setting, so a deletion that forgets one of them
  // is caught.
  PlayerPrefsHelper::SaveGold(700);
  PlayerPrefsHelper::SavePlaneUnlock(1);
  PlayerPrefsHelper::SetMusicVolume(0.4f);
  Engine engine;
  engine.system<ChannelHost>();
  Node* buttons = engine.createNode("Channel buttons");
  ADEvent* channel = buttons->addComponent<ADEvent>();
  engine.frame(0.02f);
  channel->Logout();
  ChannelDialogs* dialogs = ChannelDialogs::existing();
  ASSERT_NE(dialogs, nullptr);
  engine.frame(0.02f);
  EXPECT_TRUE(shown(dialogs->logoutDialog));
  UiTestDriver ui(engine, 1.0f / 60.0f);
  ASSERT_TRUE(ui.click("ChannelDialogs/Canvas/Log-out dialog/Box/No"));
  EXPECT_EQ(PlayerPrefsHelper::GetGold(), 700);  // cancelled: nothing deleted

  channel->Logout();
  engine.frame(0.02f);
  ASSERT_TRUE(ui.click("ChannelDialogs/Canvas/Log-out dialog/Box/Yes"));
  EXPECT_EQ(PlayerPrefsHelper::GetGold(), 0);
  EXPECT_FALSE(PlayerPrefsHelper::IsPlaneUnlocked(1));
  // The key itself is looked up, because a volume read back could be a default and would not prove
  // that the entry is gone.
  EXPECT_FALSE(KeyValueStore::shared().hasKey(PlayerPrefsHelper::_musicVolumeTag));
  EXPECT_TRUE(shown(dialogs->toast));
  EXPECT_EQ(dialogs->toastText->text, ChannelDialogs::kLogoutToast);
  // After 2.5 s the toast is gone but the quit dialog has not come up; one more second, 3.5 s in
  // all, brings it. The two timers are therefore separate.
  frames(engine, 2.5f);
  EXPECT_FALSE(shown(dialogs->toast));
  EXPECT_FALSE(shown(dialogs->quitDialog));
  frames(engine, 1.0f);
  EXPECT_TRUE(shown(dialogs->quitDialog));
  // The next launch finds nothing either.
  relaunch();
  EXPECT_EQ(PlayerPrefsHelper::GetGold(), 0);
  EXPECT_FALSE(PlayerPrefsHelper::IsPlaneUnlocked(1));
}

TEST_F(ChannelDialogsTest, TheConsentScreenShowsOnlyWhenAHostWantsItAndAgreeingIsKept) {
  // The round without a host has to come first: consent given in the other round is stored and
  // would hide the screen whether or not a host exists.
  for (bool host : {false, true}) {
    SCOPED_TRACE(host ? "host" : "no host");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // A host that has gone at once: named for the run, so consent is asked for.
    if (host) {
      ::close(fds[1]);
      // With the pipe's write end closed, the reading side meets end of file at once. The output
      // side is a duplicate of stdout, so closing it leaves the test's own output open.
      ChannelHost::configure(std::make_unique<LineLink>(fds[0], ::dup(1), true));
    } else {
      ::close(fds[0]);
      ::close(fds[1]);
    }
    Engine engine;
    engine.system<ChannelHost>();
    engine.createNode("Prompt")->addComponent<PrivacyConsentPrompt>();
    engine.frame(0.02f);
    ChannelDialogs* dialogs = ChannelDialogs::existing();
    // Without a host the dialogs may never have been created, so null is accepted here and counts
    // as not shown.
    JPrivacyPolicy* privacy = dialogs ? dialogs->privacy : nullptr;
    EXPECT_EQ(privacy && shown(privacy->view), host);
    if (!host) continue;
    UiTestDriver ui(engine, 1.0f / 60.0f);
    ASSERT_TRUE(ui.click("ChannelDialogs/Canvas/Privacy/Box/Permissions"));
    // The button swaps the text of the shared content field and opens no further screen.
    EXPECT_EQ(privacy->content->text, privacy->permissions);
    ASSERT_TRUE(ui.click("ChannelDialogs/Canvas/Privacy/Box/Agree"));
    EXPECT_FALSE(shown(privacy->view));
    relaunch();
    EXPECT_TRUE(JPrivacyPolicy::Consented());
  }
}

TEST_F(ChannelDialogsTest, ThePrivacyAndLogOutScreensFitLandscapeAndPortraitScreens) {
  struct Orientation {
    const char* name;
    int w, h;  ///< px
  };
  const char* privacyParts[] = {"Title", "Shared", "Collected", "Permissions", "Content", "Policy", "Exit", "Agree"};
  const char* logoutParts[] = {"Title", "Text", "Yes", "No"};
  for (const Orientation o : {Orientation{"landscape", 1280, 720}, Orientation{"portrait", 720, 1280},
                              Orientation{"small portrait", 540, 960}}) {
    SCOPED_TRACE(o.name);
    Engine engine;
    // Screen and CanvasSystem each hold their own size. Both are set before instance() builds the
    // dialogs, so the layout is chosen for this orientation.
    engine.system<Screen>().width = o.w;
    engine.system<Screen>().height = o.h;
    engine.system<CanvasSystem>().setScreenSize(o.w, o.h);
    engine.system<ChannelHost>();
    ChannelDialogs* dialogs = ChannelDialogs::instance();
    ASSERT_NE(dialogs, nullptr);
    dialogs->ShowPrivacy(0);
    dialogs->ShowLogoutDialog();
    engine.frame(0.02f);
    // Brings the rectangles up to date before their corners are measured.
    engine.system<CanvasSystem>().layout();
    UiTestDriver ui(engine, 1.0f / 60.0f);
    // Measures one dialog: its box must lie within the screen, and its parts within the box
    // without overlapping. An ASSERT in here leaves the lambda and not the test.
    auto check = [&](const std::string& dialog, const char* const* parts, std::size_t count) {
      Node* boxNode = ui.find(dialog + "/Box");
      ASSERT_NE(boxNode, nullptr) << dialog;
      testing::ScreenBox box{dialog};
      // The four corners are reduced to an upright bounding box. On 720 x 1280 the privacy box
      // must be taller than wide, while the log-out box must not be, even there.
      Vec3 c[4];
      boxNode->getComponent<RectTransform>()->getWorldCorners(c);
      for (const Vec3& p : c) box.add(p.x, p.y);
      EXPECT_TRUE(box.inside(static_cast<float>(o.w), static_cast<float>(o.h))) << box << " leaves the screen";
      // Upright on an upright screen: the portrait layout, not the landscape one shrunk.
      EXPECT_EQ(box.y1 - box.y0 > box.x1 - box.x0, o.h > o.w && dialog.ends_with("Privacy")) << box;
      std::vector<testing::ScreenBox> boxes;
      // Comparing a part with those already measured covers each pair once, so the eight privacy
      // parts give 28 comparisons.
      for (std::size_t i = 0; i < count; ++i) {
        testing::ScreenBox b{parts[i]};
        addRects(*ui.find(dialog + "/Box/" + parts[i]), b);
        EXPECT_FALSE(b.empty()) << b;
        EXPECT_TRUE(b.inside(box)) << b << " leaves " << box;
        for (const testing::ScreenBox& other : boxes) EXPECT_FALSE(b.overlaps(other)) << b << " covers " << other;
        boxes.push_back(b);
      }
    };
    check("ChannelDialogs/Canvas/Privacy", privacyParts, std::size(privacyParts));
    check("ChannelDialogs/Canvas/Log-out dialog", logoutParts, std::size(logoutParts));
    // The dialogs are closed in the reverse of the order they were opened in.
    ASSERT_TRUE(ui.click("ChannelDialogs/Canvas/Log-out dialog/Box/No"));
    ASSERT_TRUE(ui.click("ChannelDialogs/Canvas/Privacy/Box/Agree"));
    EXPECT_TRUE(JPrivacyPolicy::Consented());
    // Consent outlives the engine, so without this the next orientation would pass its consent
    // check even if Agree did nothing.
    AdServerSettings::setConsent(false);
  }
}

TEST_F(ChannelDialogsTest, ChannelButtonsFollowTheChannelSettings) {
  Engine engine;
  ChannelHost& host = engine.system<ChannelHost>();
  Node* panel = engine.createNode("Channel buttons");
  ADEvent* channel = panel->addComponent<ADEvent>();
  // Nodes start out active below the panel, so finding one hidden later shows that ADEvent hid it.
  auto button = [&](const char* name) {
    Node* n = engine.createNode(name);
    n->setParent(panel);
    return n;
  };
  // The references are set before the first frame, so the component has them when it first applies
  // the settings.
  channel->yinsiButton = button("Privacy");
  channel->moreGamesButton = button("More games");
  channel->mailButton = button("Mail");
  channel->logoutButton = button("Log out");
  channel->mailLabel = button("Mail label")->addComponent<Text>();
  engine.frame(0.02f);
  // The Pc platform's defaults: no channel buttons.
  for (Node* n : {channel->yinsiButton, channel->moreGamesButton, channel->mailButton, channel->logoutButton})
    EXPECT_FALSE(shown(n)) << n->name();
  // Passes the bare settings object straight to the host system, with no socket and so no wait.
  // moreGames is left out and showLogout is false, and both must end up hidden.
  host.callChannel(R"({"ysclBtn":true,"showMail":true,"mail":"help@example.org","showLogout":false})");
  EXPECT_TRUE(shown(channel->yinsiButton));
  EXPECT_TRUE(shown(channel->mailButton));
  EXPECT_FALSE(shown(channel->moreGamesButton));
  EXPECT_FALSE(shown(channel->logoutButton));
  EXPECT_EQ(channel->mailLabel->text, std::string(ADEvent::kMailPrefix) + "help@example.org");
}

}  // namespace
}  // namespace wh
