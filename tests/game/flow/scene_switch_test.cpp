/*
 * Runs three small components that change scene directly, each in a fresh engine starting from
 * "Demo". After a single frame "Menu" must be active and no loading screen may have been created.
 */
#include "flow_rig.h"

#include "engine/core/Node.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/SceneLoader.h"

namespace wh::test {
namespace {

TEST_F(FlowTest, ThePlainSceneSwitchesReplaceTheSceneAtOnceWithoutTheLoadingScreen) {
  struct Case {
    const char* name;
    std::function<void(Node&)> wire;  ///< on a node of the "Demo" scene
  } cases[] = {
      {"SceneLoader.LoadScene", [](Node& n) {
         auto* loader = n.addComponent<SceneLoader>();
         loader->SceneName = "Menu";
         loader->LoadScene();
       }},
      {"LoadMenu at its start", [](Node& n) { n.addComponent<LoadMenu>(); }},
      {"loading.Back", [](Node& n) { n.addComponent<loading>()->Back(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartEngine();
    ASSERT_TRUE(engine().scenes().loadScene("Demo"));
    c.wire(*engine().createNode("Switch"));
    // LoadMenu is merely added, never called, so it needs this frame to start and switch.
    ui().frame();
    EXPECT_EQ(scene(), "Menu");
    EXPECT_EQ(Pelmora::LoadingScreen::LoadingScreen::existing(), nullptr);
  }
}

}  // namespace
}  // namespace wh::test
