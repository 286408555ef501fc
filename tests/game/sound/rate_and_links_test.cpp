// The rate prompt, the launch counter, the links the game may open, the social
// reward and the information panel.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/SaveTestSupport.h"
#include "game/progress/GameProgress.h"
#include "game/progress/Gold.h"
#include "game/sound/ExternalLink.h"
#include "game/sound/PlayerFeedback.h"
#include "game/sound/RateUs.h"
#include "game/sound/SettingsScreen.h"
#include "game/sound/ShowInfo.h"

namespace wh::test {
namespace {

// Scenes here are built by hand and, where components have to wake, run for one zero-length frame,
// after which the tests read node states, stored values and the links handed over for opening.
// Player state sits in the shared KeyValueStore, outside the Engine, so replacing the engine
// stands for a new launch on the same install. The link opener and the feedback events are static
// too, so what a test hooks into them outlives its scene and has to be taken out again.
class RateTest : public SaveTest {
 protected:
  // The engine goes first, so its components are gone by the time the base class cleans up. The
  // opener is replaced because the tests' lambdas hold references to locals that no longer exist
  // once the test body has returned.
  void TearDown() override {
    engine_.reset();
    ExternalLink::setOpener({}, false);
    SaveTest::TearDown();
  }
  // Resets before creating: a plain assignment would build the new Engine while the old one is
  // still alive. Nodes and components from an earlier call dangle afterwards.
  Engine& fresh() {
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    return *engine_;
  }
  static KeyValueStore& kv() { return KeyValueStore::shared(); }
  std::unique_ptr<Engine> engine_;
};

TEST_F(RateTest, ThePromptShowsAfterThreeWinsOrOnEvenLaunchesUntilRated) {
  // Two separate triggers: the third win shows the prompt and uses up the count (3 becomes 0),
  // while an even launch shows it and leaves the count alone (2 stays 2 at launch 6). A rating
  // blocks both, so 7 wins at launch 4 show nothing and stay 7.
  const struct {
    const char* what;
    bool rated;
    int victories, launches;
    bool shown;
    int victoriesAfter;
  } cases[] = {
      {"three wins, odd launch", false, 3, 5, true, 0},
      {"two wins, odd launch", false, 2, 5, false, 2},
      {"two wins, even launch", false, 2, 6, true, 2},
      {"no wins, even launch", false, 0, 2, true, 0},
      {"rated, even launch, many wins", true, 7, 4, false, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kv().deleteAll();
    // Rows that are not rated run with the key absent, not stored as 0.
    if (c.rated) kv().setInt("rate", 1);
    kv().setInt("victories", c.victories);
    kv().setInt("executionCount", c.launches);
    Engine& e = fresh();
    Node* screen = e.createNode("Rate us");
    // Starts hidden, so an active screen afterwards can only be the component's doing.
    screen->setActive(false);
    e.createNode("Prompt")->addComponent<RateUsScreen>()->_rateUsScreen = screen;
    e.frame(0.0f);
    EXPECT_EQ(screen->activeSelf(), c.shown);
    EXPECT_EQ(kv().getInt("victories"), c.victoriesAfter);
  }
}

TEST_F(RateTest, TheLaunchCounterNeverWrapsAndKeepsAlternating) {
  // INT_MAX is odd, so the step to 2 keeps odd and even launches alternating without overflowing;
  // going back to 1 would give two odd launches in a row and delay the even-launch prompt.
  const struct {
    bool present;
    int before, after;
  } cases[] = {{false, 0, 1}, {true, 1, 2}, {true, 41, 42}, {true, INT_MAX - 1, INT_MAX}, {true, INT_MAX, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    kv().deleteAll();
    // The first row leaves the key out, to show that a missing counter counts as 0 and becomes 1.
    if (c.present) kv().setInt("executionCount", c.before);
    Engine& e = fresh();
    e.createNode("Counter")->addComponent<ExecutionCounter>();
    e.frame(0.0f);
    EXPECT_EQ(kv().getInt("executionCount"), c.after);
  }
}

TEST_F(RateTest, OnlyHttpsAndStoreLinksAreOpened) {
  // A permitted scheme is not enough: an https link needs a host right after the slashes, a store
  // link needs a non-empty id with no second parameter behind it, and a space anywhere in the link
  // refuses it.
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://social.windhop.example/windhop", true},
      {"market://details?id=com.windhop.game", true},
      {"http://social.windhop.example/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"market://details?id=", false},
      {"market://details?id=a&b=c", false},
      {"https://a.example/ b", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ExternalLink::allowed(c.url), c.allowed) << c.url;

  std::vector<std::string> opened;
  // The comma expression records the link and then returns true, meaning it was opened. The second
  // argument says that a store app is present, which makes storeLink build a market link.
  ExternalLink::setOpener([&](const std::string& u) { return opened.push_back(u), true; }, true);
  // Escaping & and = keeps the whole text inside the id value. Left raw, the & would start a
  // second parameter, the form the table above refuses.
  EXPECT_EQ(ExternalLink::storeLink("com.windhop.game&x=1"), "market://details?id=com.windhop.game%26x%3D1");
  EXPECT_TRUE(ExternalLink::open(ExternalLink::storeLink("com.windhop.game&x=1")));
  QuietLog quiet;
  EXPECT_FALSE(ExternalLink::open("file:///etc/passwd"));
  // One entry after two calls: the refused link did not reach the opener.
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.windhop.game%26x%3D1"});
  // A desktop has no store app: the store's web page instead.
  ExternalLink::setOpener([&](const std::string& u) { return opened.push_back(u), true; }, false);
  EXPECT_EQ(ExternalLink::storeLink("com.windhop.game"), std::string(ExternalLink::kStoreWebPage) + "com.windhop.game");
}

TEST_F(RateTest, RatingRecordsItAndTheSocialRewardPaysOncePerInstall) {
  std::vector<std::string> opened;
  ExternalLink::setOpener([&](const std::string& u) { return opened.push_back(u), true; }, false);
  int rates = 0, socials = 0;
  // The ids are kept for the removal at the end, as the handlers count into locals of this test.
  const auto r = PlayerFeedback::RateClicked().add([&] { ++rates; });
  const auto s = PlayerFeedback::SocialClicked().add([&] { ++socials; });
  // The second pass gets a new engine but the same store, so it sees the reward as already taken.
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    Engine& e = fresh();
    Node* manager = e.createNode("GameManager");
    auto* gold = manager->addComponent<Gold>();
    auto* progress = manager->addComponent<GameProgress>();
    progress->_gold = gold;
    progress->_isPlaneUnlocked.assign(5, false);
    Node* button = e.createNode("Like");
    auto* money = e.createNode("Money")->addComponent<Text>();
    auto* like = button->addComponent<Facebook>();
    like->moneyText = money;
    auto* rate = e.createNode("Rate")->addComponent<RateUsButton>();
    e.frame(0.0f);
    EXPECT_EQ(money->text, "2000");
    EXPECT_EQ(button->activeSelf(), launch == 0);  // hidden once taken
    like->Like();
    // Called directly, so the hidden button cannot be what stops the second payment. The balance
    // stays at 2000 after both taps and again in the second launch.
    like->Like();
    EXPECT_EQ(gold->Amount(), 2000);
    EXPECT_FALSE(button->activeSelf());
    rate->RateGame();
    EXPECT_TRUE(progress->IsGameRated());
  }
  EXPECT_EQ(socials, 1);
  // Unlike the reward, the rating event is raised on each click, also when the game is already
  // rated.
  EXPECT_EQ(rates, 2);
  // Like() runs before RateGame() in the first launch, so the social link is the first one opened.
  EXPECT_EQ(opened.front(), "https://social.windhop.example/windhop");
  EXPECT_EQ(opened.back(), std::string(ExternalLink::kStoreWebPage) + "com.windhop.game");
  PlayerFeedback::RateClicked().remove(r);
  PlayerFeedback::SocialClicked().remove(s);
}

TEST_F(RateTest, TheInformationPanelShowsEachDocumentFromTheTop) {
  Engine& e = fresh();
  Node* panel = e.createNode("Info panel");
  panel->setActive(false);  // wakes once its fields are set, as from a scene file
  auto* title = panel->createChild("Title")->addComponent<Text>();
  Node* scroll = panel->createChild("Scroll");
  auto* view = scroll->addComponent<ScrollView>();
  auto* body = scroll->createChild("Content")->addComponent<Text>();
  auto* info = panel->addComponent<ShowInfo>();
  info->title = title;
  info->_Scroll = view;
  panel->setActive(true);
  e.createNode("Link")->addComponent<InfoLink>();
  e.frame(0.0f);
  // The test does not set _text; the component finds the Text under the scroll view itself.
  EXPECT_EQ(info->_text, body);
  // The panel was switched on above, so it is the component that hides it again when it starts.
  EXPECT_FALSE(panel->activeSelf());
  for (const auto& d : info->documents()) {
    SCOPED_TRACE(d.alias);
    EXPECT_GT(d.text.size(), 200u);  // the content file, not its name
    // The link gets just an id and must reach the panel even while that is hidden.
    e.find("Link")->getComponent<InfoLink>()->OnclickLink(d.id);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(body->text, d.text);
    EXPECT_EQ(title->text, d.heading);
    // A vertical position of 1 is the top of the content and 0 the bottom.
    EXPECT_EQ(view->normalizedPosition(), Vec2(0, 1));
  }
  // Closing with an unknown name leaves the body alone, so it still holds the last document the
  // loop opened.
  info->SetInfoAndSetActive("nothing", false);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(body->text, info->documents().back().text);
}

// No frame is run: the switches must take effect within the call itself.
TEST_F(RateTest, SteeringChoiceSwitchesTiltAndPadAndReturnsToPause) {
  Engine& e = fresh();
  Node* pause = e.createNode("Pause");
  pause->setActive(false);
  Node* pad = e.createNode("Joystick");
  Node* settingsNode = e.createNode("Settings");
  auto* tilt = e.createNode("Tilt")->addComponent<Text>();  // any component stands in for the tilt steering
  auto* settings = settingsNode->addComponent<SettingsScreen>();
  settings->_tiltControl = tilt;
  settings->_joystick = pad;
  settings->_pauseScreen = pause;
  settings->SetTiltControl();
  EXPECT_TRUE(tilt->enabled());
  EXPECT_FALSE(pad->activeSelf());
  EXPECT_FALSE(settingsNode->activeSelf());
  EXPECT_TRUE(pause->activeSelf());
  // The first choice closed the settings, so they are opened again for the second.
  settingsNode->setActive(true);
  settings->SetJoystickControl();
  EXPECT_FALSE(tilt->enabled());
  EXPECT_TRUE(pad->activeSelf());
}

}  // namespace
}  // namespace wh::test
