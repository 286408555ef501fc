/*
 * Checks what the player gets for watching a video to its end, and that a skipped one gives
 * nothing. The buttons start a RewardedVideoStandIn, which playStandIn() finds in the engine and
 * lets run out or closes; the reward then shows in the Gold component that SetUp() creates, in the
 * restart flag or in the scene. The free gold button is limited by a static claim count, which
 * RewardedVideoTimer restarts when the hour changes, and by a stored date that keeps it hidden for
 * a day.
 */
#include "ads/AdsTestSupport.h"

#include "ads/video/ResultScreenVideoButtons.h"
#include "ads/video/RewardedVideoStandIn.h"
#include "ads/video/RewardedVideoTimer.h"
#include "engine/services/KeyValueStore.h"
#include "game/menus/MissionInfo.h"
#include "game/menus/MissionInfoScreen.h"
#include "game/progress/Gold.h"
#include "game/save/PlayerPrefsHelper.h"

namespace wh::test {
namespace {

class RewardedVideoTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    ASSERT_TRUE(engine().scenes().loadScene("Demo"));
    Node* bank = engine().createNode("Bank");
    gold = bank->addComponent<Gold>();
  }
  RewardedVideoButton* makeButton() {
    Node* n = engine().createNode("FreeGold");
    // The component shows and hides this child rather than its own node, so the child has to be
    // there.
    n->createChild("Button");
    auto* b = n->addComponent<RewardedVideoButton>();
    b->_reward = 100;
    frames(1);
    return b;
  }
  /// Plays the stand-in to its end (watched) or presses its close button.
  void playStandIn(bool watch) {
    auto* video = engine().findObjectOfType<RewardedVideoStandIn>();
    ASSERT_NE(video, nullptr) << "the stand-in is up";
    if (watch)
      ASSERT_TRUE(runUntil([&] { return engine().findObjectOfType<RewardedVideoStandIn>() == nullptr; }));
    else
      video->Close();
    frames(1);
  }
  // Owned by the Bank node in the engine, not by the fixture.
  Gold* gold = nullptr;
};

// A skipped video neither pays nor counts as a claim. The second paid one hides the button and
// stores the date from which the day runs.
TEST_F(RewardedVideoTest, EachWatchedVideoPaysOnceTwoPerHourThenTheButtonRestsForADay) {
  RewardedVideoButton* button = makeButton();
  Node* timerNode = engine().createNode("Timer");
  auto* timer = timerNode->addComponent<RewardedVideoTimer>();
  EXPECT_TRUE(button->available());

  button->OnPress();
  playStandIn(false);
  EXPECT_EQ(gold->Amount(), 0) << "a skipped video pays nothing";
  button->OnPress();
  playStandIn(true);
  EXPECT_EQ(gold->Amount(), 100);
  EXPECT_TRUE(button->available());
  button->OnPress();
  playStandIn(true);
  EXPECT_EQ(gold->Amount(), 200);
  EXPECT_FALSE(button->available()) << "the second claim of the hour hides it";
  EXPECT_FALSE(button->node()->child(0)->activeSelf());
  EXPECT_EQ(KeyValueStore::shared().getString(PlayerPrefsHelper::kFreeCoinsDateKey), std::to_string(FileTime::now()));
  button->OnPress();
  EXPECT_EQ(engine().findObjectOfType<RewardedVideoStandIn>(), nullptr) << "a hidden button plays nothing";

  // The steps stand close around 24 hours: after 86340 s the button is still hidden, after 86460 s
  // it is back. The first step shows that a new hour alone does not end the rest.
  struct Step {
    std::int64_t after;  ///< s since the second claim
    bool shown;
  } steps[] = {{3600, false}, {23 * 3600 + 59 * 60, false}, {24 * 3600 + 60, true}};
  const std::int64_t claimed = FileTime::toUnixSeconds(FileTime::now());
  for (const Step& s : steps) {
    SCOPED_TRACE(s.after);
    setClock(FileTime::fromUnixSeconds(claimed + s.after));
    button->CheckAvailability();
    EXPECT_EQ(button->available(), s.shown);
  }
  timer->Check();
  EXPECT_EQ(RewardedVideoButton::CLAIMED, 0) << "a new hour, a new count";
  button->OnPress();
  playStandIn(true);
  EXPECT_EQ(gold->Amount(), 300);
  // One claim in the new count leaves the second one open, so the button stays.
  EXPECT_TRUE(button->available());
}

// The hours are compared for being different, not for being later: from 23 to 0 the number falls
// and the count must still restart. A stored 0 is an ordinary hour and not a missing value.
TEST_F(RewardedVideoTest, TheClaimCountRestartsWheneverTheUtcHourChangesMidnightIncluded) {
  auto* timer = engine().createNode("Timer")->addComponent<RewardedVideoTimer>();
  struct Case {
    int storedHour;
    std::int64_t now;  ///< Unix s
    bool resets;
  } cases[] = {{8, 1'800'000'000 + 1200, false},       // 08:20 in the stored hour
               {7, 1'800'000'000, true},               // 08:00, an hour later
               {23, 1'800'000'000 + 16 * 3600, true},  // 00:00 of the next day
               {0, 1'800'000'000 + 16 * 3600 + 60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedHour);
    KeyValueStore::shared().setInt(PlayerPrefsHelper::kCheckTimeHourKey, c.storedHour);
    setClock(FileTime::fromUnixSeconds(c.now));
    // Starts from 2 so that a restart to 0 can be told from a count left alone.
    RewardedVideoButton::CLAIMED = 2;
    timer->Check();
    EXPECT_EQ(RewardedVideoButton::CLAIMED, c.resets ? 0 : 2);
    EXPECT_EQ(KeyValueStore::shared().getInt(PlayerPrefsHelper::kCheckTimeHourKey), RewardedVideoTimer::CurrentHour());
  }
}

// The bonus is a fifth of the earned prizes, rounded to the nearest whole number: 2.4 gives 2 and
// 2.6 gives 3. Prizes whose star was not earned do not count, so 100, 25 and an unearned 50 make
// 125 and a bonus of 25.
TEST_F(RewardedVideoTest, TheResultScreensVideoAddsTwentyPercentOfTheEarnedPrizes) {
  struct Case {
    int prizes[3];
    bool earned[3];
    int bonus;
    bool watched;
  } cases[] = {{{100, 25, 50}, {true, true, false}, 25, true},   // 125 → 25
               {{12, 0, 0}, {true, false, false}, 2, true},      // 12 × 0.2 = 2.4
               {{13, 0, 0}, {true, false, false}, 3, true},      // 2.6
               {{100, 200, 300}, {false, false, false}, 0, true},  // nothing earned: the button hides
               {{100, 25, 50}, {true, true, false}, 0, false}};  // skipped: nothing
  // Stars are saved under the mission's number, so each case takes a new one and finds no stars
  // from the case before.
  int mission = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(mission);
    Node* infoNode = engine().createNode("Info");
    auto* info = infoNode->addComponent<MissionInfo>();
    info->_id = mission;
    info->_objective1Prize = c.prizes[0];
    info->_objective2Prize = c.prizes[1];
    info->_objective3Prize = c.prizes[2];
    for (int star = 0; star < 3; ++star)
      if (c.earned[star]) PlayerPrefsHelper::SaveStar(mission, star);
    GameManager::CurrentMissionInfo(info);
    Node* screen = engine().createNode("Result");
    screen->addComponent<MissionInfoScreen>();
    auto* button = screen->createChild("Double")->addComponent<VideoAdRewardButton>();
    // The gold adds up over the cases, so the difference is compared.
    const std::int32_t before = gold->Amount();
    button->OnPress();
    playStandIn(c.watched);
    EXPECT_EQ(gold->Amount() - before, c.bonus);
    EXPECT_EQ(button->node()->activeSelf(), !c.watched);
    // The screen is set just when a bonus is paid. With nothing earned the video still plays and
    // the button hides, but this stays null.
    EXPECT_EQ(button->missionInfoScreen != nullptr, c.watched && c.bonus > 0);
    // Cleared before the node is destroyed, so GameManager keeps no pointer to a component that is
    // gone.
    GameManager::CurrentMissionInfo(nullptr);
    Node::destroy(infoNode);
    Node::destroy(screen);
    frames(1);
    ++mission;
  }
}

TEST_F(RewardedVideoTest, TheRestartVideoRestartsTheMissionKeepingTheNoRestartStarOnlyWhenWatched) {
  ASSERT_TRUE(engine().scenes().loadScene("Menu"));
  ASSERT_NE(GameManager::Get(), nullptr);
  // The skipped video has to come first: it expects to remain in Menu, while the watched one
  // leaves for Game.
  for (bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watched" : "skipped");
    GameManager::DidRestart(true);
    auto* button = engine().createNode("Restart")->addComponent<RestartVideoAdButton>();
    button->OnPress();
    playStandIn(watch);
    EXPECT_EQ(GameManager::DidRestart(), !watch);
    if (watch) {
      ASSERT_TRUE(runUntilScene("Game", 60));
    } else {
      // Gives an unwanted restart time to show itself before the scene is checked.
      frames(30);
      EXPECT_EQ(scene(), "Menu") << "a skipped video changes nothing";
      Node::destroy(button->node());
    }
  }
}

TEST_F(RewardedVideoTest, TheVideoPopupShowsOnceARun) {
  Node* popup = engine().createNode("Popup");
  popup->setActive(false);
  for (int i = 0; i < 2; ++i) {
    // Hidden again each round, so a popup still up from the first round cannot pass for a second
    // showing.
    popup->setActive(false);
    Node* n = engine().createNode("Offer");
    n->addComponent<VideoPopup>()->_videoPopup = popup;
    frames(1);
    EXPECT_EQ(popup->activeSelf(), i == 0);
  }
}

}  // namespace
}  // namespace wh::test
