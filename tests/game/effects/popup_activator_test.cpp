// The rate prompt after every third victory, against the real game manager
// and the saved progress in a temporary data folder.
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "game/SaveTestSupport.h"
#include "game/effects/PopupActivator.h"
#include "game/flow/GameManager.h"
#include "game/progress/GameProgress.h"
#include "game/progress/Gold.h"

namespace wh::test {
namespace {

class PopupActivatorTest : public SaveTest {
 protected:
  /// A game manager whose run has `victories` and `rated`, then a scene with the
  /// popup activator (and a rate screen if asked) started.
  void play(std::int32_t victories, bool rated, bool withScreen) {
    engine_ = std::make_unique<Engine>();
    Node* manager = engine_->createNode("GameManager");
    manager->addComponent<Gold>();
    progress_ = manager->addComponent<GameProgress>();
    progress_->_gold = manager->getComponent<Gold>();
    manager->addComponent<GameManager>();
    engine_->frame(1.0f / 60.0f);
    GameManager::Victories(victories);
    if (rated) progress_->SaveGameRating();
    Node* screen = withScreen ? engine_->createNode("Rate us") : nullptr;
    if (screen) screen->setActive(false);
    engine_->createNode("Popups")->addComponent<PopupActivator>()->_rateUsScreen = screen;
    engine_->frame(1.0f / 60.0f);
    shown_ = screen && screen->activeSelf();
  }
  void TearDown() override {
    engine_.reset();
    SaveTest::TearDown();
  }
  std::unique_ptr<Engine> engine_;
  GameProgress* progress_ = nullptr;
  bool shown_ = false;
};

TEST_F(PopupActivatorTest, ShowsTheRateScreenFromTheThirdVictoryAndOnlyThenCountsAgain) {
  struct Case {
    const char* what;
    std::int32_t victories;
    bool rated;
    bool withScreen;
    bool shown;
    std::int32_t victoriesAfter;
  } const cases[] = {
      {"two victories", 2, false, true, false, 2},
      {"three victories", 3, false, true, true, 0},
      {"five victories", 5, false, true, true, 0},
      {"already rated", 7, true, true, false, 7},
      {"no screen to show keeps the count", 4, false, false, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play(c.victories, c.rated, c.withScreen);
    EXPECT_EQ(shown_, c.shown);
    EXPECT_EQ(GameManager::Victories(), c.victoriesAfter);
    engine_.reset();
    startRun(c.what);
  }
}

}  // namespace
}  // namespace wh::test
