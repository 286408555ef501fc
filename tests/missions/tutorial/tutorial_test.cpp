// The first-flight tutorial of the Game scene: its pages, its fade on real
// time, and being shown on the first flight only. The Game scene's HUD shows it
// when the tutorial has not been completed and stores completion when the
// manager says so.
#include "missions/mission_rig.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "missions/tutorial/TutorialInfo.h"
#include "missions/tutorial/TutorialManager.h"

namespace wh::test {
namespace {

constexpr const char* kOverlay = "Game UI/Tutorial";

class TutorialTest : public MissionTest {
 protected:
  TutorialManager* manager() {
    Node* n = ui().find(kOverlay);
    return n ? n->getComponent<TutorialManager>() : nullptr;
  }
  CanvasGroup* overlay() { return ui().find(kOverlay)->getComponent<CanvasGroup>(); }
  /// A flight: true when the HUD began to show the tutorial.
  bool firstFlightShows() {
    fly(0);
    if (!manager()) return false;
    frames(2);
    return overlay()->alpha > 0.0f;
  }
  int shownPage() {
    int shown = -1, count = 0;
    for (TutorialInfo* page : manager()->_infos)
      if (page->_window->activeSelf()) {
        shown = page->_id;
        ++count;
      }
    return count == 1 ? shown : -1;
  }
};

TEST_F(TutorialTest, FivePagesEachWithItsTextsAndItsIndexAsId) {
  GameManager::TutorialCompleted(true);  // so the HUD leaves it hidden
  fly(0);
  TutorialManager* t = manager();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->_infos.size(), 5u);
  for (std::size_t i = 0; i < t->_infos.size(); ++i) {
    TutorialInfo* page = t->_infos[i];
    EXPECT_EQ(page->_id, static_cast<int>(i));
    ASSERT_TRUE(page->_titleLabel && page->_descriptionLabel && page->_button);
    EXPECT_EQ(page->_titleLabel->text, page->_title);
    EXPECT_FALSE(page->_description.empty());
    EXPECT_NE(page->_description.find("Keyboard"), std::string::npos) << page->_title;
  }
  EXPECT_EQ(shownPage(), 0);
  EXPECT_EQ(overlay()->alpha, 0.0f) << "hidden unless the HUD shows it";
  EXPECT_FALSE(overlay()->blocksRaycasts);
}

TEST_F(TutorialTest, ShownOnTheFirstFlightOnlyAcrossARestartOfTheGame) {
  ASSERT_TRUE(firstFlightShows());
  int started = 0, completed = 0;
  manager()->OnTutorialStarted.add([&] { ++started; });
  manager()->OnTutorialCompleted.add([&] { ++completed; });
  frames(70);  // the 1 s fade-in
  EXPECT_EQ(overlay()->alpha, 1.0f);
  EXPECT_TRUE(overlay()->blocksRaycasts && overlay()->interactable);
  for (int page = 0; page < 5; ++page) {
    ASSERT_EQ(shownPage(), page);
    ASSERT_TRUE(ui().click(std::string(kOverlay) + "/Page " + std::to_string(page + 1) + "/Button"));
  }
  EXPECT_EQ(completed, 1);
  frames(70);
  EXPECT_EQ(overlay()->alpha, 0.0f);
  EXPECT_FALSE(overlay()->blocksRaycasts) << "a hidden overlay lets the controls be touched";

  // The game is closed and started again on the same device.
  restartEngine();
  relaunch();
  startRun();
  Node* n = GameManager::Get()->node()->createChild("Test mission");
  info_ = n->addComponent<MissionInfo>();
  EXPECT_FALSE(firstFlightShows());
}

TEST_F(TutorialTest, FinishingDuringTheFadeInStillFadesTheOverlayOut) {
  ASSERT_TRUE(firstFlightShows());
  frames(20);
  ASSERT_GT(overlay()->alpha, 0.0f);
  ASSERT_LT(overlay()->alpha, 1.0f);
  for (int page = 0; page < 5; ++page) manager()->OnContinue(page);
  frames(90);
  EXPECT_EQ(overlay()->alpha, 0.0f);
  EXPECT_FALSE(overlay()->blocksRaycasts);
  EXPECT_FALSE(overlay()->interactable);
}

TEST_F(TutorialTest, TheFadeRunsOnRealTimeWhileTheGameIsPaused) {
  ASSERT_TRUE(firstFlightShows());
  GameManager::PauseGame();
  frames(70);
  EXPECT_EQ(overlay()->alpha, 1.0f);
  EXPECT_TRUE(overlay()->interactable);
}

TEST_F(TutorialTest, ShowWhileFadingRaisesStartedAgainButRunsOneFade) {
  ASSERT_TRUE(firstFlightShows());
  int started = 0;
  manager()->OnTutorialStarted.add([&] { ++started; });
  frames(30);
  const float halfway = overlay()->alpha;
  manager()->Show();
  EXPECT_EQ(started, 1);
  frames(1);
  EXPECT_GE(overlay()->alpha, halfway) << "the fade goes on from where it was";
  frames(40);
  EXPECT_EQ(overlay()->alpha, 1.0f);
}

TEST_F(TutorialTest, APageWithoutAWindowSaysSo) {
  Engine bare;
  Node* n = bare.createNode("Page");
  auto* page = n->addComponent<TutorialInfo>();
  page->Prepare();
  EXPECT_EQ(page->_button, nullptr);
  page->Show();  // nothing to show, nothing breaks
}

}  // namespace
}  // namespace wh::test
