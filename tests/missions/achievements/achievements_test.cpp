// The twenty achievements: each rule (a table of flights and events), the
// stored states, and the claim on the menu's cards paying once.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "flight/aircraft/GAircraft.h"
#include "game/SaveTestSupport.h"
#include "game/flow/GameManager.h"
#include "game/progress/GameProgress.h"
#include "game/progress/Gold.h"
#include "missions/achievements/AchievementCards.h"
#include "missions/achievements/Achievements.h"
#include "missions/cargo/Cargo.h"

namespace wh::test {
namespace {

// Runs the achievement rules on a hand-built scene whose flights are single frames with chosen
// values, then compares the stored states and the events raised. Entries are known by their place
// in the list, and the name made from that index forms the store key. A stored 1 means earned and
// 2 claimed; both survive a new engine, which is how a later scene is played. Claims go through
// cards in a menu scene, where the stored state and not the button decides on the payment.
std::string nameOf(int i) { return "Feat " + std::to_string(i); }

// A game scene: the game manager, the achievement manager and a parked aircraft "Airplane".
class AchievementsTest : public SaveTest {
 public:  // the rule table's scenarios reach in from outside the test body
  // The restart flag is static and could still be set from an earlier test. The handlers capture
  // this fixture, so their ids are kept for TearDown.
  void SetUp() override {
    SaveTest::SetUp();
    GameManager::DidRestart(false);
    finished_ = Achievements::AchievementFinished().add([this](const std::string& n) { finished.push_back(n); });
    claimed_ = Achievements::AchievementClaimed().add([this](const std::string& n) { claimed.push_back(n); });
  }
  // The handlers are removed first, so nothing raised while the engine goes down can reach the
  // lists.
  void TearDown() override {
    Achievements::AchievementFinished().remove(finished_);
    Achievements::AchievementClaimed().remove(claimed_);
    engine_.reset();
    GameManager::DidRestart(false);
    SaveTest::TearDown();
  }
  // Builds the scene anew over the same store. Fields and the entry list are filled in before the
  // frame at the end, which starts the components. With false the three aircraft pointers are not
  // updated, so fly() must not follow.
  void launch(bool withAircraft = true) {
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    engine_->system<PhysicsWorld>();
    Node* manager = engine_->createNode("GameManager");
    gold = manager->addComponent<Gold>();
    progress = manager->addComponent<GameProgress>();
    progress->_gold = gold;
    progress->_isPlaneUnlocked.assign(6, false);
    if (withAircraft) {
      plane = engine_->createNode("Airplane");
      body = plane->addComponent<Rigidbody>();
      // Height and speed stay exactly as fly() sets them.
      body->useGravity = false;
      aircraft = plane->addComponent<GAircraft>();
      aircraft->globalDebugNodes = false;
      aircraft->initializeLineRenderers = false;
    }
    achievements = engine_->createNode("AchievementManager")->addComponent<Achievements>();
    for (int i = 0; i < Achievements::kCount; ++i) achievements->achievements.push_back({nameOf(i), "", 0, 100});
    engine_->frame(0.0f);
  }
  /// One frame with the aircraft at height y (m), velocity v (m/s) and gear channel g.
  void fly(float y, Vec3 v, float g, float aboveGround = 1000) {
    plane->setPosition(Vec3(0, y, 0));
    body->setVelocity(v);
    aircraft->inputGears_output = g;
    // The default of 1000 m keeps ordinary flights clear of the low-pass rule, which looks at this
    // distance and not at the height.
    aircraft->distanceToGround = aboveGround;
    // With no time passing the velocity does not move the aircraft, so the rules see the exact
    // height given.
    engine_->frame(0.0f);
  }
  std::set<int> earned() const {
    std::set<int> out;
    // Counts state 1 only; a claimed entry, stored as 2, is left out.
    for (int i = 0; i < Achievements::kCount; ++i)
      if (KeyValueStore::shared().getInt("Achievement" + nameOf(i)) == 1) out.insert(i);
    return out;
  }

  std::unique_ptr<Engine> engine_;
  Gold* gold = nullptr;
  GameProgress* progress = nullptr;
  Node* plane = nullptr;
  Rigidbody* body = nullptr;
  GAircraft* aircraft = nullptr;
  Achievements* achievements = nullptr;
  std::vector<std::string> finished, claimed;

 private:
  // Needed to remove the two handlers again.
  Event<const std::string&>::Id finished_ = 0, claimed_ = 0;
};

TEST_F(AchievementsTest, EachRuleEarnsItsEntry) {
  using Scenario = std::function<void(AchievementsTest&)>;
  const Vec3 rest(0), cruise(0, 0, 60);
  // Gives each mission from first to last, both included, its first stars. Missions come in tens
  // per aircraft: 1 to 10 for one, 11 to 20 for the next, up to 50 for five aircraft.
  auto winAll = [](AchievementsTest& t, int first, int last, int stars) {
    for (int m = first; m <= last; ++m)
      for (int s = 0; s < stars; ++s) t.progress->UnlockStar(m, s);
  };
  // The sets hold list indices and must match exactly, so an extra entry fails as much as a
  // missing one. Rules can overlap: a dive at 136 m/s also earns the speed entry 12, because speed
  // counts in any direction, and 100000 m earns both height entries.
  const struct {
    const char* what;
    Scenario run;
    std::set<int> expected;
  } cases[] = {
      {"a parked aircraft earns nothing", [&](auto& t) { t.fly(13, rest, 1); }, {}},
      {"first win, no restart", [](auto& t) { t.achievements->OnLevelComplete(); }, {0, 1, 15}},
      {"a win after a restart",
       [](auto& t) {
         // Set after launch(), as the loop clears the flag just before the scenario. It costs
         // entry 15, the win without a restart.
         GameManager::DidRestart(true);
         t.achievements->OnLevelComplete();
       },
       {0, 1}},
      {"every mission of one aircraft won",
       [&](auto& t) {
         // One star per mission is enough for entry 2; entry 3 needs all three.
         winAll(t, 11, 20, 1);
         t.achievements->OnLevelComplete();
       },
       {0, 1, 2, 15}},
      {"nine of ten is not enough",
       [&](auto& t) {
         // These are 27 stars, more than the ten of the case above, but mission 20 is missing: the
         // rule counts missions, not stars.
         winAll(t, 11, 19, 3);
         t.achievements->OnLevelComplete();
       },
       {0, 1, 15}},
      {"all stars of one aircraft",
       [&](auto& t) {
         winAll(t, 1, 10, 3);
         t.achievements->OnLevelComplete();
       },
       {0, 1, 2, 3, 15}},
      {"every mission won",
       [&](auto& t) {
         // Fifty single stars complete the missions (entries 2 and 4) but neither of the star
         // entries 3 and 5.
         winAll(t, 1, 50, 1);
         t.achievements->OnLevelComplete();
       },
       {0, 1, 2, 4, 15}},
      {"every star",
       [&](auto& t) {
         winAll(t, 1, 50, 3);
         t.achievements->OnLevelComplete();
       },
       {0, 1, 2, 3, 4, 5, 15}},
      {"a purchase leaving four aircraft",
       [](auto& t) {
         // Unlocks 1, 2 and 3. Aircraft 0 counts as owned without being unlocked, which makes
         // four.
         for (int i = 1; i < 4; ++i) t.progress->UnlockPlane(i);
         t.achievements->OnBuyAircraft();
       },
       {6}},
      {"a purchase leaving exactly five",
       [](auto& t) {
         // One more unlock makes five, the number that adds entry 7.
         for (int i = 1; i < 5; ++i) t.progress->UnlockPlane(i);
         t.achievements->OnBuyAircraft();
       },
       {6, 7}},
      {"belly landing",
       [&](auto& t) {
         // The rule follows the flight frame by frame: up with the gear down, gear raised above
         // 100 m, then at rest with it still up. A speed of 0.05 m/s counts as rest.
         t.fly(13, rest, 1);
         t.fly(150, cruise, 1);  // above 100 m
         t.fly(150, cruise, 0);  // gear up
         t.fly(14, Vec3(0, 0, 0.05f), 0);  // at rest on the belly
       },
       {8}},
      {"full circuit: gear down again before stopping",
       [&](auto& t) {
         // Same start as the belly landing, but the gear channel is back at 1 before the stop, so
         // entry 9 is earned in place of 8.
         t.fly(150, cruise, 1);
         t.fly(150, cruise, 0);
         t.fly(60, cruise, 1);  // gear down
         t.fly(13, rest, 1);
       },
       {9}},
      {"gear raised below 100 m does not count",
       [&](auto& t) {
         // The gear is already up at 50 m, so no raising above 100 m is seen and the stop counts
         // for nothing.
         t.fly(50, cruise, 0);
         t.fly(13, rest, 0);
       },
       {}},
      {"fast", [&](auto& t) { t.fly(500, Vec3(0, 0, 121), 1); }, {12}},
      {"high", [&](auto& t) { t.fly(10000, cruise, 1); }, {13}},
      {"space", [&](auto& t) { t.fly(100000, cruise, 1); }, {13, 14}},
      {"dive", [&](auto& t) { t.fly(3000, Vec3(0, -136, 0), 1); }, {12, 17}},
      {"low pass", [&](auto& t) { t.fly(30, cruise, 1, 4); }, {18}},
      {"parked near the ground is no low pass", [&](auto& t) { t.fly(13, rest, 1, 1); }, {}},
      {"a delivery", [](auto& t) { t.achievements->OnHitTarget(); }, {10}},
      {"a long drop",
       [](auto& t) {
         Node* load = t.engine_->createNode("Load");
         t.achievements->cargo = load;
         // Marks where the drop began, with the load still at the origin. The hit compares the
         // load's place with it: exactly 1000 m is enough, 999 m in the next case is not.
         t.achievements->OnDrop();
         load->setPosition(Vec3(0, 0, 1000));
         t.achievements->OnHitTarget();
       },
       {10, 16}},
      {"a short drop",
       [](auto& t) {
         Node* load = t.engine_->createNode("Load");
         t.achievements->cargo = load;
         t.achievements->OnDrop();
         load->setPosition(Vec3(0, 0, 999));
         t.achievements->OnHitTarget();
       },
       {10}},
      {"a mission's load gone before the hit (it went with its mission) is not read",
       [](auto& t) {
         Node* load = t.engine_->createNode("Load");
         // Handed over as a Cargo component, not by setting the cargo field as above.
         t.achievements->TrackCargo(*load->addComponent<Cargo>());
         t.achievements->OnDrop();
         // Far enough for the long drop, so a missing entry 16 shows that the position was not
         // used.
         load->setPosition(Vec3(0, 0, 1000));
         Node::destroy(load);
         t.engine_->frame(0.0f);  // freed at the frame's end
         t.achievements->OnHitTarget();
       },
       {10}},
      {"a fire put out", [](auto& t) { t.achievements->OnFireExtinguished(); }, {11}},
      {"into a crash trigger", [](auto& t) { t.achievements->OnDeath(); }, {19}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Earned states would otherwise carry over from one case to the next.
    KeyValueStore::shared().deleteAll();
    startRun(c.what);
    launch();
    GameManager::DidRestart(false);
    // Drops what earlier cases reported, so the count below belongs to this scenario.
    finished.clear();
    c.run(*this);
    EXPECT_EQ(earned(), c.expected);
    // A rule that reports again on later frames would leave the stored set right but make this
    // count too high.
    EXPECT_EQ(finished.size(), c.expected.size());  // one report per entry
  }
}

TEST_F(AchievementsTest, AnEarnedEntryIsNotReportedAgainAndAClaimedOneStaysClaimed) {
  launch();
  achievements->OnDeath();
  EXPECT_EQ(finished, std::vector<std::string>{nameOf(19)});
  KeyValueStore::shared().setInt("Achievement" + nameOf(19), 2);  // claimed in the menu
  launch();  // the scene again
  // The entry is at 2, so this must neither report it nor set it back to 1.
  achievements->OnDeath();
  achievements->OnLevelComplete();
  EXPECT_EQ(KeyValueStore::shared().getInt("Achievement" + nameOf(19)), 2);
  // One 19 from the first launch, then the three entries of a first win in list order.
  EXPECT_EQ(finished, (std::vector<std::string>{nameOf(19), nameOf(0), nameOf(1), nameOf(15)}));
}

TEST_F(AchievementsTest, AnAircraftSwitchedOnLaterIsWatchedToo) {
  launch();
  plane->setActive(false);  // the plane selector switches the chosen aircraft on after the detector started
  engine_->runFor(0.5);
  EXPECT_EQ(achievements->aircraft, nullptr);
  plane->setActive(true);
  plane->setPosition(Vec3(0, 10001, 0));
  // The search for an aircraft is repeated over time, and 1.2 s must be enough to find this one
  // and apply the height rule to it.
  engine_->runFor(1.2);
  EXPECT_EQ(achievements->aircraft, plane);
  EXPECT_EQ(earned(), std::set<int>{13});
}

TEST_F(AchievementsTest, InTheMenuThereIsNoAircraftAndNoFlightRule) {
  engine_ = std::make_unique<Engine>();
  // Set before the Achievements component is added, so it already starts in the menu. That is why
  // launch(), which builds a game scene, is not used.
  engine_->setActiveScene(std::make_unique<Scene>(engine_.get(), "Menu", 1));
  Node* stray = engine_->createNode("Airplane");
  // Well above the 10000 m that earns an entry in flight, so watching this node by its name would
  // show up in the store.
  stray->setPosition(Vec3(0, 20000, 0));
  auto* a = engine_->createNode("AchievementManager")->addComponent<Achievements>();
  for (int i = 0; i < Achievements::kCount; ++i) a->achievements.push_back({nameOf(i), "", 0, 0});
  engine_->frame(0.0f);
  engine_->frame(0.0f);
  EXPECT_EQ(a->aircraft, nullptr);
  EXPECT_TRUE(earned().empty());
}

// A card of the achievements panel as the menu builds it.
struct Card {
  // The index picks the entry through its name, and money is the amount the card shows and pays.
  // AchievementCard is added last, when the parts it works with are in place.
  Card(Node* panel, int index, std::int32_t money) {
    // Built switched off and then switched on, as a scene file is: the fields are set before the cards wake.
    root = panel->createChild("Card " + std::to_string(index));
    root->setActive(false);
    info = root->addComponent<AchievementInfo>();
    info->_title = nameOf(index);
    info->_money = money;
    item = root->addComponent<AchievementMenuItem>();
    item->_info = info;
    item->_money = root->createChild("Money")->addComponent<Text>();
    item->_progress = root->createChild("Progress")->addComponent<Slider>();
    Node* b = root->createChild("Claim");
    button = b->addComponent<Button>();
    label = b->createChild("Label")->addComponent<Text>();
    item->_claimButton = button;
    card = root->addComponent<AchievementCard>();
    root->setActive(true);
  }
  // Owned by the engine, so a Card must not be used after the next launch().
  Node* root;
  AchievementInfo* info;
  AchievementMenuItem* item;
  Button* button;
  Text* label;
  AchievementCard* card;
};

TEST_F(AchievementsTest, AClaimPaysWhatTheCardShowsExactlyOnce) {
  KeyValueStore::shared().setInt("Achievement" + nameOf(3), 1);
  KeyValueStore::shared().setInt("Achievement" + nameOf(4), 2);
  // The first run claims the entry; the second opens the menu again on the same store and must
  // find it claimed.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    launch(false);
    engine_->setActiveScene(std::make_unique<Scene>(engine_.get(), "Menu", 1));
    Node* manager = engine_->createNode("GameManager");
    // gold and progress now point to the pair made after the switch to the menu, not to the one
    // from launch().
    gold = manager->addComponent<Gold>();
    progress = manager->addComponent<GameProgress>();
    progress->_gold = gold;
    progress->_isPlaneUnlocked.assign(5, false);
    Node* panel = engine_->createNode("Achievements panel");
    Card earnedCard(panel, 3, 2500), claimedCard(panel, 4, 800), lockedCard(panel, 5, 300);
    panel->addComponent<AchievementTrigger>();
    engine_->runFor(0.1);
    // The balance may carry over from the first run, so the payment is measured as a difference.
    const std::int32_t before = gold->Amount();
    EXPECT_EQ(earnedCard.item->_money->text, "2,500");
    EXPECT_EQ(earnedCard.button->interactable, run == 0);
    EXPECT_EQ(earnedCard.label->text, run == 0 ? "Claim" : "Claimed");
    EXPECT_EQ(claimedCard.label->text, "Claimed");
    EXPECT_FALSE(claimedCard.button->interactable);
    EXPECT_FALSE(lockedCard.button->interactable);
    EXPECT_EQ(lockedCard.item->_progress->value, 0.0f);
    EXPECT_TRUE(claimed.empty() || run == 1);  // opening the menu claims nothing

    for (Card* c : {&earnedCard, &claimedCard, &lockedCard}) {
      c->button->interactable = true;  // even a button left clickable pays only by the stored state
      c->button->Press();
      // The first press moves the state from 1 to 2, so the second finds nothing to pay.
      c->button->Press();
    }
    // Only card 3 pays. The 800 of the claimed card and the 300 of the locked one must not appear
    // in the difference.
    EXPECT_EQ(gold->Amount() - before, run == 0 ? 2500 : 0);
    EXPECT_EQ(KeyValueStore::shared().getInt("Achievement" + nameOf(3)), 2);
    // Pressing a locked card does not store a claim either.
    EXPECT_EQ(KeyValueStore::shared().getInt("Achievement" + nameOf(5)), 0);
    EXPECT_EQ(earnedCard.label->text, "Claimed");
  }
  // One event in total, over twelve presses and two runs.
  EXPECT_EQ(claimed, std::vector<std::string>{nameOf(3)});
}

}  // namespace
}  // namespace wh::test
