// The hangar and mission menus of the real "Menu" scene, played through the
// real widget routing: paging, buying, the cards, the information screen and
// its count-up, and the way into a mission.
#include "game/flow/flow_rig.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasSystem.h"
#include "game/flow/ChannelPlacements.h"
#include "game/flow/LoadingScreen.h"
#include "game/menus/FreeFlightButton.h"
#include "game/menus/Hangar.h"
#include "game/menus/MissionButton.h"
#include "game/menus/MissionInfo.h"
#include "game/menus/MissionInfoManager.h"
#include "game/menus/MissionInfoScreen.h"
#include "game/menus/PlayMissionButton.h"
#include "game/progress/GameProgress.h"
#include "game/progress/Gold.h"
#include "game/save/PlayerPrefsHelper.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace wh::test {
namespace {

// Indexed by aircraft, in the order in which the hangar pages through them.
const char* const kNames[] = {"Trainer", "Aerobatic", "Bush plane", "Water bomber", "Helicopter"};

// Remembers the native placements the buttons ask the channel for.
struct RecordingChannel : ChannelPlacements {
  std::vector<std::string> asked;
  void NativePlacement(std::string_view code, bool test) override {
    // The test flag becomes part of the recorded text: code 105 asked with test set is kept as
    // "105 test", so one comparison covers code, flag and order.
    asked.push_back(std::string(code) + (test ? " test" : ""));
  }
};

// Starts each test as a player whose hangar is not covered by prompts, with a recording channel in
// place of a real one.
class HangarTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // A player who rated the game already: the rate prompt of later launches
    // would cover the hangar these tests click through.
    PlayerPrefsHelper::SaveGameRating();
    ChannelPlacements::setCurrent(&channel_);
  }
  // The channel is a member of this fixture, so the global pointer to it is cleared before it can
  // outlive the object.
  void TearDown() override {
    ChannelPlacements::setCurrent(nullptr);
    FlowTest::TearDown();
  }
  // This and the next two accessors look the component up on every call, because a test may
  // restart the engine and a kept reference would then point into the old one.
  Gold& gold() { return *GameManager::Get()->node()->getComponent<Gold>(); }
  GameProgress& progress() { return *GameManager::Get()->GetProgress(); }
  MissionInfoManager& table() { return *GameManager::Get()->node()->getComponent<MissionInfoManager>(); }
  // False means hidden or absent: a path that finds no node counts as not shown. The whole chain
  // of parents has to be active, so a widget on a closed screen is not shown either.
  bool shown(const char* path) {
    Node* n = ui().find(path);
    return n && n->activeInHierarchy();
  }
  /// Which of the hangar's display models and dots are shown, as aircraft indexes.
  std::vector<int> shownModelsAndDots() {
    // Models go in as 0 to 4 and dots as 10 to 14, so {2, 12} means model 2 with its own dot, and
    // a wrong or extra one of either kind changes the list.
    std::vector<int> out;
    for (int i = 0; i < 5; ++i) {
      if (shown(("Hangar stage/Turntable/Stand " + std::to_string(i) + "/Model").c_str())) out.push_back(i);
      if (shown(("Canvas/Main/Dots/Dot " + std::to_string(i)).c_str())) out.push_back(10 + i);
    }
    return out;
  }
  // Clicks Next for at most one full lap of five, so an aircraft that cannot be reached ends in a
  // failure and not in an endless loop. An ASSERT that fails in here leaves only this helper, not
  // the calling test.
  void pageTo(int plane) {
    for (int i = 0; i < 5 && GameManager::CurrentPlane() != plane; ++i) ASSERT_TRUE(ui().click("Canvas/Main/Next"));
    ASSERT_EQ(GameManager::CurrentPlane(), plane);
  }
  RecordingChannel channel_;
};

TEST_F(HangarTest, PagingWrapsAroundBothWaysAndShowsOnlyTheCurrentModelAndDot) {
  startRun();
  EXPECT_EQ(ui().text("Canvas/Main/Aircraft"), "Trainer");
  EXPECT_EQ(shownModelsAndDots(), (std::vector<int>{0, 10}));
  // Going back from aircraft 0 wraps to the last one, 4.
  ASSERT_TRUE(ui().click("Canvas/Main/Previous"));
  EXPECT_EQ(GameManager::CurrentPlane(), 4);
  EXPECT_EQ(ui().text("Canvas/Main/Aircraft"), "Helicopter");
  EXPECT_EQ(shownModelsAndDots(), (std::vector<int>{4, 14}));
  ASSERT_TRUE(ui().click("Canvas/Main/Next"));
  EXPECT_EQ(GameManager::CurrentPlane(), 0);
  EXPECT_EQ(ui().text("Canvas/Main/Aircraft"), "Trainer");
  // One full lap from aircraft 0: i % 5 runs through 1, 2, 3, 4 and back to 0.
  for (int i = 1; i <= 5; ++i) {
    ASSERT_TRUE(ui().click("Canvas/Main/Next"));
    EXPECT_EQ(GameManager::CurrentPlane(), i % 5);
    EXPECT_EQ(ui().text("Canvas/Main/Aircraft"), kNames[i % 5]);
    EXPECT_EQ(shownModelsAndDots(), (std::vector<int>{i % 5, 10 + i % 5}));
  }
}

TEST_F(HangarTest, OnlyAircraftNotYetBoughtShowTheBuyButtonAndTheirPrice) {
  startRun();
  const char* const prices[] = {"0", "1,400", "2,100", "2,900", "3,600"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(kNames[i]);
    // The run starts on aircraft 0, so the first pass checks without a click.
    if (i > 0) {
      ASSERT_TRUE(ui().click("Canvas/Main/Next"));
    }
    // Aircraft 0 is owned from the start; it offers free flight where the others offer the
    // purchase.
    EXPECT_EQ(shown("Canvas/Main/Buy"), i != 0);
    EXPECT_EQ(shown("Canvas/Main/Free flight"), i == 0);
    EXPECT_EQ(ui().text("Canvas/Main/Price/Amount"), prices[i]);
  }
}

TEST_F(HangarTest, BuyingWithEnoughGoldUnlocksAtOnceKeepsThePriceAndSurvivesARestart) {
  startRun();
  // Aircraft 1 costs 1,400, so 1,500 leaves the 100 checked below.
  gold().Add(1500);
  pageTo(1);
  ASSERT_TRUE(ui().click("Canvas/Main/Buy"));
  EXPECT_TRUE(progress().IsPlaneUnlocked(1));
  EXPECT_FALSE(shown("Canvas/Main/Buy"));
  EXPECT_TRUE(shown("Canvas/Main/Free flight"));
  EXPECT_FALSE(shown("Canvas/Not enough gold"));
  EXPECT_EQ(ui().text("Canvas/Main/Price/Amount"), "1,400");
  EXPECT_EQ(ui().text("Canvas/Main/Gold/Amount"), "100");

  // The next launch of the game on the same device.
  restartEngine();
  relaunch();
  startRun();
  EXPECT_EQ(GameManager::CurrentPlane(), 0) << "a new run starts on the starting aircraft";
  // The hangar opens on aircraft 0 again, so it has to be paged to 1 before the Buy button says
  // anything about the purchase.
  pageTo(1);
  EXPECT_TRUE(progress().IsPlaneUnlocked(1));
  EXPECT_EQ(gold().Amount(), 100);
  EXPECT_FALSE(shown("Canvas/Main/Buy"));
  EXPECT_EQ(ui().text("Canvas/Main/Gold/Amount"), "100");
}

TEST_F(HangarTest, BuyingWithTooLittleGoldShowsTheNoticeAndChangesNothing) {
  startRun();
  // One short of the price of 1,400, the closest total that must still be refused.
  gold().Add(1399);
  pageTo(1);
  ASSERT_TRUE(ui().click("Canvas/Main/Buy"));
  EXPECT_TRUE(shown("Canvas/Not enough gold"));
  EXPECT_TRUE(shown("Canvas/Main/Buy"));
  EXPECT_FALSE(progress().IsPlaneUnlocked(1));
  // The running progress and the stored preferences are checked separately: a refusal must not
  // leave a trace that appears only at the next launch. The gold below is compared in both places
  // for the same reason.
  EXPECT_FALSE(PlayerPrefsHelper::IsPlaneUnlocked(1));
  EXPECT_EQ(gold().Amount(), 1399);
  EXPECT_EQ(PlayerPrefsHelper::GetGold(), 1399);
  ASSERT_TRUE(ui().click("Canvas/Not enough gold"));  // a tap puts it away
  EXPECT_FALSE(shown("Canvas/Not enough gold"));
}

TEST_F(HangarTest, TheCardsShowTheTenMissionsOfTheShownAircraft) {
  startRun();
  for (int plane : {2, 4}) {
    SCOPED_TRACE(plane);
    pageTo(plane);
    for (int i = 0; i < 10; ++i) {
      const std::string card = "Canvas/Main/Missions/Card " + std::to_string(i + 1);
      // Each aircraft has ten missions in a row after entry 0: aircraft 2 has 21 to 30 and
      // aircraft 4 has 41 to 50.
      const MissionInfo* info = table().GetMissionInfo(plane * 10 + 1 + i);
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->_id, plane * 10 + 1 + i);
      // Compares pointers: the card must hold the table's own entry, not a copy with the same
      // text.
      EXPECT_EQ(ui().find(card)->getComponent<MissionButton>()->_missionInfo, info);
      EXPECT_EQ(ui().text(card + "/Title"), info->_title);
    }
  }
}

TEST_F(HangarTest, ACardShowsTheTotalPrizeAndItsScreenTheThreePrizesAndSelectsTheMission) {
  startRun();
  MissionInfo* first = table().GetMissionInfo(1);
  // Changes the entry in the live table, so the totals below come from known prizes: 100 + 150 +
  // 250 = 500.
  first->_objective1Prize = 100;
  first->_objective2Prize = 150;
  first->_objective3Prize = 250;
  // Stars are counted from 0 here and from 1 in the widget names, so star 1 of mission 1 is
  // "Star2" on the card and "Objective 2" on the information screen.
  progress().UnlockStar(1, 1);
  ASSERT_TRUE(ui().click("Canvas/Main/Next"));  // the cards refresh with the aircraft
  ASSERT_TRUE(ui().click("Canvas/Main/Previous"));
  EXPECT_EQ(ui().text("Canvas/Main/Missions/Card 1/Prize/Amount"), "500");
  // The "Off" picture marks a star not yet earned, so it is hidden for the earned one.
  EXPECT_TRUE(shown("Canvas/Main/Missions/Card 1/Stars/Star1/Off"));
  EXPECT_FALSE(shown("Canvas/Main/Missions/Card 1/Stars/Star2/Off"));

  ASSERT_TRUE(ui().click("Canvas/Main/Missions/Card 1"));
  ASSERT_TRUE(shown("Canvas/Mission info"));
  EXPECT_EQ(GameManager::CurrentMission(), 1);
  EXPECT_EQ(GameManager::CurrentMissionInfo(), first);
  EXPECT_EQ(ui().text("Canvas/Mission info/Panel/Title"), first->_title);
  EXPECT_EQ(ui().text("Canvas/Mission info/Panel/Objective 1/Prize"), "100");
  EXPECT_EQ(ui().text("Canvas/Mission info/Panel/Objective 2/Prize"), "150");
  EXPECT_EQ(ui().text("Canvas/Mission info/Panel/Objective 3/Prize"), "250");
  EXPECT_EQ(ui().text("Canvas/Mission info/Panel/Objective 2/Text"), first->_objective2);
  EXPECT_EQ(ui().text("Canvas/Mission info/Panel/Total/Amount"), "500");
  // The screen marks a missing star with "Empty", the counterpart of "Off" on the card.
  EXPECT_TRUE(shown("Canvas/Mission info/Panel/Objective 1/Star/Empty"));
  EXPECT_FALSE(shown("Canvas/Mission info/Panel/Objective 2/Star/Empty"));
  EXPECT_TRUE(shown("Canvas/Mission info/Panel/Play"));
  EXPECT_FALSE(shown("Canvas/Mission info/Panel/Buy"));

  // The back key closes the screen, and only the screen.
  tapEscape();
  EXPECT_FALSE(shown("Canvas/Mission info"));
  EXPECT_TRUE(shown("Canvas/Main"));
  // One key press must not close the screen and also reach the hangar below, where it could open
  // the quit prompt.
  EXPECT_FALSE(shown("Canvas/Quit prompt"));
}

// The result screen counts while the game is paused: whole numbers only, and a
// coin clink at most once per 0.1 s of real time.
TEST_F(HangarTest, TheCountUpTo125EndsOn125ThroughWholeNumbersWithAtMostOneClinkPerTenthOfASecond) {
  startRun();
  ASSERT_TRUE(ui().click("Canvas/Main/Missions/Card 1"));
  auto* screen = ui().find("Canvas/Mission info")->getComponent<MissionInfoScreen>();
  // The test gives the screen a source of its own, so the coin sounds can be counted from it.
  screen->audioSource = screen->node()->addComponent<AudioSource>();
  screen->cointSound = "sounds/coin.wav";
  // With the game paused the time scale is 0, so a count driven by scaled time would never move.
  // The check of timeScale further down shows that the count did not lift the pause.
  GameManager::PauseGame();
  screen->AddMoneyEffect(125);
  std::vector<long> shownValues;
  std::vector<double> clinks;
  // 90 frames are 1.5 s, half a second more than the count needs, so the last value shown is the
  // settled one.
  for (int frame = 0; frame < 90; ++frame) {
    ui().frame();
    const std::string t = ui().text("Canvas/Mission info/Panel/Total/Amount");
    ASSERT_FALSE(t.empty());
    // Rejects a decimal point, a sign or a thousands separator in any frame, and lets std::stol
    // read the whole text.
    ASSERT_EQ(t.find_first_not_of("0123456789"), std::string::npos) << t;
    shownValues.push_back(std::stol(t));
    // Asked once in each frame, so a clink gets the time of the frame in which it was played.
    // Unscaled time is used because scaled time stands still during the pause.
    if (screen->audioSource->takeOneShots() > 0) clinks.push_back(engine().time().unscaledTime);
  }
  EXPECT_EQ(shownValues.back(), 125);
  for (std::size_t i = 1; i < shownValues.size(); ++i) EXPECT_GE(shownValues[i], shownValues[i - 1]);
  // Index 5 is the sixth frame, about 0.1 s into the count.
  EXPECT_LT(shownValues[5], 125) << "the count takes a second, not a frame";
  // A lower bound, so that a silent count cannot pass the spacing check below with nothing to
  // compare.
  EXPECT_GE(clinks.size(), 5u);
  // The small allowance covers rounding in the frame times.
  for (std::size_t i = 1; i < clinks.size(); ++i) EXPECT_GT(clinks[i] - clinks[i - 1], 0.1 - 1e-6);
  EXPECT_EQ(engine().time().timeScale, 0.0f);
  // A tie goes to the even neighbour: 2.5 gives 2, where rounding halves up would give 3, while
  // 3.5 gives 4 either way.
  EXPECT_EQ(roundHalfEven(2.5f), 2);
  EXPECT_EQ(roundHalfEven(3.5f), 4);
  EXPECT_EQ(roundHalfEven(124.4f), 124);
}

TEST_F(HangarTest, AnUnknownMissionIdLogsAndGivesTheFreeFlightEntry) {
  startRun();
  QuietLog log;
  // 77 lies past the missions of the five aircraft, which end at 50, so the lookup falls back to
  // entry 0.
  EXPECT_EQ(table().GetMissionInfoIndex(77), 0);
  EXPECT_TRUE(log.capture.contains("MissionInfo not found."));
  EXPECT_EQ(table().GetMissionInfoIndex(23), 23);
}

TEST_F(HangarTest, ALockedAircraftsMissionShowsBuyInsteadOfPlayAndDoesNotStart) {
  startRun();
  pageTo(1);
  ASSERT_TRUE(ui().click("Canvas/Main/Missions/Card 1"));
  // Aircraft 1 begins at mission 1 * 10 + 1 = 11.
  EXPECT_EQ(GameManager::CurrentMission(), 11);
  EXPECT_FALSE(shown("Canvas/Mission info/Panel/Play"));
  EXPECT_TRUE(shown("Canvas/Mission info/Panel/Buy"));
  {
    QuietLog log;
    // The Play button is hidden, so no click can reach it. Calling the method directly shows that
    // PlayMission refuses by itself and does not depend on the hidden button.
    ui().find("Canvas/Mission info/Panel/Play")->getComponent<PlayMissionButton>()->PlayMission();
    // Half a second of frames, so that a scene change wrongly begun would have time to show.
    frames(30);
    EXPECT_TRUE(log.capture.contains("not bought yet"));
  }
  EXPECT_EQ(scene(), "Menu");
  // The refusal comes before the channel is asked, so no placement is requested for a mission that
  // does not start.
  EXPECT_TRUE(channel_.asked.empty());
  {
    QuietLog log;
    Node* n = engine().createNode("Free flight of a locked aircraft");
    n->addComponent<FreeFlightButton>()->PlayFreeFlight();
    frames(30);
    EXPECT_TRUE(log.capture.contains("not bought yet"));
  }
  EXPECT_EQ(scene(), "Menu");
  EXPECT_EQ(GameManager::CurrentMission(), 11) << "a refused free flight leaves the chosen mission";

  gold().Add(2000);
  // Buying from the mission screen leaves that screen open and swaps its Buy button for Play.
  ASSERT_TRUE(ui().click("Canvas/Mission info/Panel/Buy"));
  EXPECT_TRUE(progress().IsPlaneUnlocked(1));
  EXPECT_TRUE(shown("Canvas/Mission info/Panel/Play"));
  EXPECT_FALSE(shown("Canvas/Mission info/Panel/Buy"));
  ASSERT_TRUE(ui().click("Canvas/Mission info/Panel/Play"));
  // The list was still empty after both refusals, so these two entries come from this one press.
  EXPECT_EQ(channel_.asked, (std::vector<std::string>{"103", "105 test"}));
  ASSERT_TRUE(runUntilScene("Game"));
  EXPECT_EQ(GameManager::CurrentPlane(), 1);
  EXPECT_EQ(GameManager::CurrentMission(), 11);
}

TEST_F(HangarTest, AnAircraftIndexPastTheHangarsListsLogsAndShowsNothingThenPagesFromTheEnd) {
  startRun();
  // The hangar has aircraft 0 to 4, so 7 is past the end of its lists.
  GameManager::CurrentPlane(7);
  QuietLog log;
  // The scene is loaded again so that the hangar starts up with the bad index, instead of paging
  // to it.
  ASSERT_TRUE(engine().scenes().loadScene("Menu"));
  frames(2);
  EXPECT_GE(log.errors(), 1u);
  EXPECT_TRUE(log.capture.contains("aircraft 7 has no entry in _planeNames"));
  EXPECT_EQ(ui().text("Canvas/Main/Aircraft"), "");
  EXPECT_EQ(ui().text("Canvas/Main/Price/Amount"), "");
  EXPECT_EQ(shownModelsAndDots(), std::vector<int>{});
  // The cards still work out their mission from the index: 7 * 10 + 1 = 71.
  EXPECT_TRUE(log.capture.contains("the mission table has no entry 71"));
  EXPECT_FALSE(shown("Canvas/Main/Missions/Card 1")) << "a card without a mission shows nothing";
  // From a position past the end, Next goes to 0 as it does from the last aircraft, not to 8.
  ASSERT_TRUE(ui().click("Canvas/Main/Next"));
  EXPECT_EQ(GameManager::CurrentPlane(), 0);
  EXPECT_EQ(ui().text("Canvas/Main/Aircraft"), "Trainer");
}

TEST_F(HangarTest, ADragTurnsTheModelAndPagingTurnsItBack) {
  startRun();
  Node* model = ui().find("Hangar stage/Turntable/Stand 0/Model");
  // The points are fractions of the panel: a level drag from 30 to 70 percent of its width.
  ASSERT_TRUE(ui().drag("Canvas/Main/Turntable", {0.3f, 0.5f}, {0.7f, 0.5f}));
  // Only the size of the turn matters, not its direction.
  EXPECT_GT(std::abs(model->localEulerAngles().y - 0.0f), 10.0f);
  ASSERT_TRUE(ui().click("Canvas/Main/Next"));
  ASSERT_TRUE(ui().click("Canvas/Main/Previous"));
  const Quat q = model->localRotation();
  // A quaternion and its negative are the same rotation, so w may be 1 or -1 when the model is
  // back in its unturned position.
  EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-6f);
}

// Each way out of a screen goes through the game manager and asks the channel for its placement.
TEST_F(HangarTest, EachButtonAsksTheGameManagerForItsSceneAndTheChannelForItsPlacement) {
  startRun();
  Node* buttons = engine().createNode("Buttons");
  auto* play = buttons->addComponent<PlayMissionButton>();
  auto* hangar = buttons->addComponent<GoToHangarButton>();
  auto* freeFlight = buttons->addComponent<FreeFlightButton>();
  // A mission other than 0, so the last check can tell that free flight reset it.
  GameManager::CurrentMission(3);
  const struct {
    const char* what;
    std::function<void()> press;
    const char* scene;
    std::vector<std::string> placements;
    bool restart;
  } cases[] = {
      {"play", [&] { play->PlayMission(); }, "Game", {"103", "105 test"}, false},
      {"restart", [&] { play->RestartMission(); }, "Game", {"106"}, true},
      {"next", [&] { play->NextMission(); }, "Game", {"108"}, false},
      {"hangar", [&] { hangar->GoToHangar(); }, "Menu", {"103"}, false},
      {"free flight", [&] { freeFlight->PlayFreeFlight(); }, "Game", {"101"}, false},
  };
  auto* screen = Pelmora::LoadingScreen::LoadingScreen::instance();
  ASSERT_NE(screen, nullptr);
  std::string asked;
  // Records the scene at the moment it is asked for, so the cases need not wait for a load to
  // finish.
  screen->onSceneChanged.add([&](const std::string& s) { asked = s; });
  // No frame is run between the presses, so the buttons created above serve every case. Both
  // records are cleared first, so each case sees only its own requests.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    channel_.asked.clear();
    asked.clear();
    c.press();
    EXPECT_EQ(asked, c.scene);
    EXPECT_EQ(channel_.asked, c.placements);
    // True for the restart alone. The cases after it also show that the next ordinary start clears
    // the mark.
    EXPECT_EQ(GameManager::DidRestart(), c.restart);
  }
  EXPECT_EQ(GameManager::CurrentMission(), 0) << "free flight came last";
}

// A phone wider or narrower than the canvas's 16:9 keeps the model inside the hangar's panel.
TEST_F(HangarTest, TheModelStaysBehindItsPanelOnScreensOfAnyShape) {
  startRun();
  const Camera* camera = ui().find("Hangar stage/Hangar camera")->getComponent<Camera>();
  const Node* model = ui().find("Hangar stage/Turntable/Stand 0/Model");
  // 1280x720 is the canvas's own 16:9, the next two are wider at about 2.17 to 1, and 1024x768 is
  // narrower at 4:3. The two wide ones share a shape but differ in pixels.
  for (Vec2 size : {Vec2(1280, 720), Vec2(1560, 720), Vec2(2340, 1080), Vec2(1024, 768)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    engine().system<CanvasSystem>().setScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
    // The new size needs frames to reach the layout before any point is read from it.
    frames(2);
    Vec2 low, high;
    // The model's position must fall in the middle of the panel, between 30 and 70 percent each
    // way, which is stricter than merely lying inside it.
    ASSERT_TRUE(ui().pointOf("Canvas/Main/Turntable", {0.3f, 0.3f}, low));
    ASSERT_TRUE(ui().pointOf("Canvas/Main/Turntable", {0.7f, 0.7f}, high));
    // The viewport point is a fraction of the screen, so it is multiplied by the screen size below
    // to compare it with the panel's pixel points.
    const Vec3 v = camera->worldToViewportPoint(model->position(), size.x / size.y);
    // A point behind the camera can also project into the box, so the depth is checked first.
    EXPECT_GT(v.z, 0.0f);
    EXPECT_GT(v.x * size.x, low.x);
    EXPECT_LT(v.x * size.x, high.x);
    EXPECT_GT(v.y * size.y, low.y);
    EXPECT_LT(v.y * size.y, high.y);
  }
}

}  // namespace
}  // namespace wh::test
