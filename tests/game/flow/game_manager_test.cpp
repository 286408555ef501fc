/*
 * Exercises the game manager's class-wide state: which manager stays, how the next mission is
 * chosen, what reaches the disk and where the first aircraft comes from. The accessors are static,
 * so values outlive an engine and FlowTest::TearDown sets plane and mission back to 0. Tests that
 * need the real menu call startRun, while the mission test builds its own manager and table in the
 * "Demo" scene.
 */
#include "flow_rig.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/KeyValueStore.h"
#include "game/flow/LoadingScreen.h"
#include "game/menus/MissionInfo.h"
#include "game/menus/MissionInfoManager.h"
#include "game/progress/Gold.h"

namespace wh::test {
namespace {

TEST_F(FlowTest, ASecondGameManagerInAReloadedMenuDestroysItselfAndTheFirstKeepsMissionAndAircraft) {
  startRun();
  GameManager* first = GameManager::Get();
  ASSERT_NE(first, nullptr);
  GameManager::CurrentPlane(2);
  GameManager::CurrentMission(7);

  // The reloaded menu brings its own manager; two frames let that copy wake and be destroyed
  // before the objects are counted, inactive ones included.
  ASSERT_TRUE(engine().scenes().loadScene("Menu"));
  frames(2);
  EXPECT_EQ(GameManager::Get(), first);
  EXPECT_EQ(GameManager::CurrentPlane(), 2);
  EXPECT_EQ(GameManager::CurrentMission(), 7);
  EXPECT_EQ(engine().findObjectsOfType<GameManager>(true).size(), 1u);
  EXPECT_EQ(engine().findObjectsOfType<Gold>(true).size(), 1u) << "the copy's gold went with its node";
  EXPECT_EQ(ui().text("Canvas/Main/Aircraft"), "Bush plane");
}

/// A game manager whose mission table has entries 0..count-1 with id = position.
GameManager* managerWithTable(Engine& engine, int count) {
  Node* n = engine.createNode("GameManager");
  auto* table = n->addComponent<MissionInfoManager>();
  for (int i = 0; i < count; ++i) {
    auto* info = n->createChild("Mission " + std::to_string(i))->addComponent<MissionInfo>();
    info->_id = i;
    table->_missionInfos.push_back(info);
  }
  // The manager joins last, when the table beside it on the node is already full.
  return n->addComponent<GameManager>();
}

TEST_F(FlowTest, NextMissionGoesOnWithinAGroupOfTenAndBackToTheHangarAfterItsLastAndAfterFreeFlight) {
  struct Case {
    int from;
    const char* scene;
    int mission;
  } cases[] = {{9, "Game", 10}, {10, "Menu", 10}, {0, "Menu", 0}, {5, "Game", 6}, {42, "Menu", 42}};
  for (const Case& c : cases) {
    SCOPED_TRACE("from mission " + std::to_string(c.from));
    restartEngine();
    ASSERT_TRUE(engine().scenes().loadScene("Demo"));
    QuietLog quiet;
    GameManager* gm = managerWithTable(engine(), 21);
    GameManager::CurrentMission(c.from);
    std::string asked;
    auto* screen = Pelmora::LoadingScreen::LoadingScreen::instance();
    ASSERT_NE(screen, nullptr);
    // No frame runs after NextMission, so this catches the scene asked for rather than one that
    // arrived.
    screen->onSceneChanged.add([&](const std::string& s) { asked = s; });
    // Set beforehand so that the check below proves NextMission clears it.
    GameManager::DidRestart(true);
    gm->NextMission();
    EXPECT_EQ(asked, c.scene);
    EXPECT_EQ(GameManager::CurrentMission(), c.mission);
    EXPECT_FALSE(GameManager::DidRestart());
    EXPECT_EQ(quiet.capture.contains("MissionInfo not found."), c.from == 42);
    if (std::string(c.scene) == "Game") {
      ASSERT_NE(GameManager::CurrentMissionInfo(), nullptr);
      EXPECT_EQ(GameManager::CurrentMissionInfo()->_id, c.mission);
    }
  }
}

TEST_F(FlowTest, TutorialCompletedAndVictoriesAreOnDiskAsSoonAsTheyAreWritten) {
  GameManager::TutorialCompleted(true);
  GameManager::Victories(12);
  // A second connection sees only what was committed.
  KeyValueStore other(DataDirectory::path() / KeyValueStore::kFileName);
  EXPECT_EQ(other.getInt(GameManager::TUTORIAL_SAVE_KEY), 1);
  EXPECT_EQ(other.getInt("victories"), 12);
  EXPECT_TRUE(GameManager::TutorialCompleted());
  GameManager::TutorialCompleted(false);
  EXPECT_EQ(other.getInt(GameManager::TUTORIAL_SAVE_KEY), 0);
  EXPECT_FALSE(GameManager::TutorialCompleted());
}

TEST_F(FlowTest, ThePlaneFromTheCommandLineIsTheFirstGameManagersAndTheMenuMayChangeItLater) {
  // Must precede startRun, because the plane goes to the first manager the run creates.
  GameManager::StartRunWithPlane(engine().scenes(), 3);
  startRun();
  EXPECT_EQ(GameManager::CurrentPlane(), 3);
  EXPECT_EQ(ui().text("Canvas/Main/Aircraft"), "Water bomber");
  GameManager::CurrentPlane(1);
  ASSERT_TRUE(engine().scenes().loadScene("Menu"));
  frames(2);
  EXPECT_EQ(GameManager::CurrentPlane(), 1) << "a later copy neither keeps nor takes the command line's plane";
}

}  // namespace
}  // namespace wh::test
