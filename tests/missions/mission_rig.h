#pragma once
// A run of the real game for the mission tests: start-up to the menu (the
// game manager wakes with its progress and gold in a temporary data folder),
// then the real Game scene with the fixture missions of
// content/missions/Fixtures.json added, mission N switched on as the menu's
// way into a mission would. The trainer flies; its flight model's own crash
// check is off so that the tests' placements are only what they set.
#include "game/flow/flow_rig.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "game/menus/MissionInfo.h"
#include "game/progress/GameProgress.h"
#include "game/progress/Gold.h"
#include "missions/bot/FixtureMissions.h"
#include "missions/core/Mission.h"
#include "player/aircraft/Aircraft.h"

namespace wh::test {

/// Fixture mission numbers (child N of "Fixture missions").
enum Fixture { kRingCourse = 1, kGrassStripLanding = 2, kCountdownCourse = 3, kTooShortCountdown = 4, kCargoDrop = 5, kFireFight = 6 };

inline std::string fixturesFile() { return std::string(WINDHOP_SOURCE_CONTENT_DIR) + "/missions/Fixtures.json"; }

class MissionTest : public FlowTest {
 protected:
  static constexpr int kPrize1 = 100, kPrize2 = 50, kPrize3 = 30;

  void SetUp() override {
    FlowTest::SetUp();
    startRun();
    ASSERT_NE(GameManager::Get(), nullptr);
    Node* n = GameManager::Get()->node()->createChild("Test mission");
    info_ = n->addComponent<MissionInfo>();
    info_->_title = "Test mission";
    info_->_objective1Prize = kPrize1;
    info_->_objective2Prize = kPrize2;
    info_->_objective3Prize = kPrize3;
  }
  void TearDown() override {
    GameManager::UnpauseGame();
    GameManager::DidRestart(false);
    GameManager::CurrentMissionInfo(nullptr);
    FlowTest::TearDown();
  }

  /// The Game scene with fixture mission `n` running (0: free flight); `restart`
  /// as if entered through the restart command.
  Mission* fly(int n, bool restart = false) {
    info_->_id = n;
    GameManager::CurrentMission(n);
    GameManager::CurrentMissionInfo(info_);
    GameManager::DidRestart(restart);
    EXPECT_TRUE(engine().scenes().loadScene("Game")) << engine().scenes().lastError();
    EXPECT_EQ(FixtureMissions::AddToScene(engine().activeScene(), fixturesFile()), "");
    player_ = engine().findWithTag("Player");
    EXPECT_NE(player_, nullptr);
    model()->crashType = GAircraft::TCrashType::none;
    frames(1);
    Node* fixtures = engine().find("Fixture missions");
    return fixtures && n > 0 ? fixtures->child(n)->getComponent<Mission>() : nullptr;
  }

  /// Puts the trainer at `p`, standing still, and lets the physics see it there.
  void placeAt(const Vec3& p, const Vec3& euler = Vec3(0), int steps = 2) {
    model()->placeAt(p, euler, true, 0.0f);
    frames(steps);
  }
  /// The mission node's child `name`.
  static Node* part(Mission* m, const char* name) { return m->node()->find(name); }

  GAircraft* model() { return player_->getComponent<GAircraft>(); }
  Aircraft* aircraft() { return player_->getComponent<Aircraft>(); }
  Rigidbody* body() { return player_->getComponent<Rigidbody>(); }
  GameProgress* progress() { return GameManager::Get()->GetProgress(); }
  int gold() { return GameManager::Get()->node()->getComponent<Gold>()->Amount(); }
  bool star(int mission, int s) { return progress()->IsStarUnlocked(mission, s); }

  MissionInfo* info_ = nullptr;
  Node* player_ = nullptr;
};

}  // namespace wh::test
