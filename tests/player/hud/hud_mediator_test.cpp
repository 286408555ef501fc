// HudMediator in the running overlay: the gear toggle showing and hiding the
// brake button, the gear animation locking the toggle while the gear moves,
// the toggle hidden for fixed gear, the brake button lit while held, the
// tutorial on first play and the start events, and a missing game manager.
#include "player/player_rig.h"

#include "engine/services/DataDirectory.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestDriver.h"
#include "game/menus/MissionInfo.h"
#include "missions/tutorial/TutorialManager.h"
#include "player/aircraft/GearAnimation.h"
#include "player/controls/BrakesButton.h"
#include "player/hud/HudAnalytics.h"
#include "player/hud/HudMediator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace wh::testing_player {
namespace {

// Each test its own saved game, so "tutorial completed" starts false.
class HudMediatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("windhop-hud-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    KeyValueStore::closeShared();
    DataDirectory::set(dir_);
    ids_.push_back(HudAnalytics::FreeFlight.add([this](MissionAction a) { events.push_back(std::string("FreeFlight ") + (a == MissionAction::Started ? "Started" : "Ended")); }));
    ids_.push_back(HudAnalytics::Tutorial.add([this](MissionAction a) { events.push_back(std::string("Tutorial ") + (a == MissionAction::Started ? "Started" : "Ended")); }));
    missionId_ = HudAnalytics::Mission.add([this](const std::string& title, MissionAction a, MissionResult r) {
      events.push_back("Mission " + title + (a == MissionAction::Started ? " Started" : " Ended") +
                       (r == MissionResult::Failed ? " Failed" : " Succes"));
    });
  }
  void TearDown() override {
    HudAnalytics::FreeFlight.remove(ids_[0]);
    HudAnalytics::Tutorial.remove(ids_[1]);
    HudAnalytics::Mission.remove(missionId_);
    GameManager::CurrentMission(0);
    GameManager::CurrentMissionInfo(nullptr);
    KeyValueStore::closeShared();
    DataDirectory::set({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::vector<std::string> events;

 private:
  std::filesystem::path dir_;
  std::vector<Event<MissionAction>::Id> ids_;
  Event<const std::string&, MissionAction, MissionResult>::Id missionId_ = 0;
};

// The player trainer (retracting gear, with its GearAnimation) with the
// overlay, a game manager, a tutorial manager and the HUD root.
struct HudRig {
  explicit HudRig(bool withGameManager = true, bool retractingGear = true) {
    if (withGameManager) t.engine.createNode("GameManager")->addComponent<GameManager>();
    tutorial = t.engine.createNode("Tutorial")->addComponent<TutorialManager>();
    tutorial->OnTutorialStarted.add([this] { ++shown; });
    if (!retractingGear) Node::destroy(t.root->find("Visual models"));
    overlay = loadInto(t.engine, overlayFile());
    mediator = t.engine.createNode("HUD")->addComponent<HudMediator>();
  }
  void begin(int mission = 0) {
    GameManager::CurrentMission(mission);
    t.begin();
  }
  void frames(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) ui.frame();
  }
  Node* brake() const { return overlay->find("Brakes"); }
  Node* gear() const { return overlay->find("Gear"); }
  Toggle* toggle() const { return gear()->getComponent<Toggle>(); }

  PlayerTrainer t;
  UiTestDriver ui{t.engine};
  Node* overlay = nullptr;
  TutorialManager* tutorial = nullptr;
  HudMediator* mediator = nullptr;
  int shown = 0;
};

TEST_F(HudMediatorTest, GearToggleShowsTheBrakeAndTheGearAnimationLocksTheToggle) {
  HudRig h;
  h.begin();
  h.t.aircraft->setIsGrounded(true);
  EXPECT_TRUE(h.brake()->activeSelf()) << "gear down at start: brakes shown";
  h.frames(1.1f);
  EXPECT_TRUE(h.gear()->activeSelf()) << "a retracting gear keeps its toggle";

  ASSERT_TRUE(h.ui.click("FlightControls/Gear"));
  EXPECT_FALSE(h.toggle()->isOn);
  EXPECT_FALSE(h.brake()->activeSelf()) << "gear up: nothing to brake";
  h.ui.frame();
  EXPECT_FALSE(h.toggle()->isInteractable()) << "locked while the gear moves";
  h.ui.click("FlightControls/Gear");
  EXPECT_FALSE(h.toggle()->isOn) << "a press while the gear moves changes nothing";
  h.frames(1.2f);  // deployTime 4: the movement lasts 1 s
  EXPECT_TRUE(h.toggle()->isInteractable());

  ASSERT_TRUE(h.ui.click("FlightControls/Gear"));
  EXPECT_TRUE(h.toggle()->isOn);
  EXPECT_TRUE(h.brake()->activeSelf());
}

TEST_F(HudMediatorTest, FixedGearHidesTheToggleAndKeepsTheBrake) {
  HudRig h(true, false);
  h.begin();
  h.frames(0.5f);
  EXPECT_TRUE(h.gear()->activeSelf()) << "the look-up waits a second for the aircraft's model";
  h.frames(0.7f);
  EXPECT_FALSE(h.gear()->activeSelf());
  EXPECT_TRUE(h.brake()->activeSelf());
}

TEST_F(HudMediatorTest, TheBrakeButtonIsLitWhileHeld) {
  HudRig h;
  h.begin();
  Vec2 at;
  ASSERT_TRUE(h.ui.pointOf("FlightControls/Brakes", {0.5f, 0.5f}, at));
  Graphic* g = h.brake()->getComponent<Graphic>();
  h.ui.press(at);
  h.ui.frame();
  EXPECT_TRUE(h.brake()->getComponent<BrakesButton>()->isHeld());
  EXPECT_EQ(g->tint(), h.mediator->brakeHeldColor);
  EXPECT_FLOAT_EQ(h.t.aircraft->Brakes(), 1.0f);
  h.ui.release(at);
  h.ui.frame();
  EXPECT_EQ(g->tint(), Vec4(1));
  EXPECT_FLOAT_EQ(h.t.aircraft->Brakes(), 0.0f);
}

TEST_F(HudMediatorTest, TheTutorialOnFirstPlayAndTheStartEvents) {
  {
    HudRig h;
    h.begin(0);
    EXPECT_EQ(h.shown, 1) << "first play";
    h.tutorial->TutorialCompleted();
    EXPECT_TRUE(GameManager::TutorialCompleted());
  }
  EXPECT_EQ(events, (std::vector<std::string>{"Tutorial Started", "FreeFlight Started", "Tutorial Ended"}));
  events.clear();
  {
    HudRig h;
    Node* infoNode = h.t.engine.createNode("Mission 7");
    auto* info = infoNode->addComponent<MissionInfo>();
    info->_title = "Island hop";
    GameManager::CurrentMissionInfo(info);
    h.begin(7);
    EXPECT_EQ(h.shown, 0) << "completed before";
  }
  EXPECT_EQ(events, (std::vector<std::string>{"Mission Island hop Started Failed"}));
}

TEST_F(HudMediatorTest, WithoutAGameManagerItSaysSoOnceAndSwitchesOff) {
  LogCapture log;
  HudRig h(false);
  h.begin();
  h.frames(1.5f);
  std::size_t lines = 0;
  for (const std::string& s : log.texts(LogLevel::Error))
    if (s.find("_gameManager") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1u);
  EXPECT_FALSE(h.mediator->enabled());
  EXPECT_EQ(h.shown, 0);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(h.gear()->activeSelf()) << "nothing of the start-up ran";
}

}  // namespace
}  // namespace wh::testing_player
