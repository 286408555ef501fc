// The helicopter's assisted laws as a setting: on unless the player switched
// them off; the in-flight settings screen switches the flying helicopter at
// once and stores the choice, which the next Game scene gives the helicopter
// before its components start.
#include "../flow/flow_rig.h"

#include "engine/core/Node.h"
#include "engine/services/KeyValueStore.h"
#include "flight/controller/GAircraftController.h"
#include "game/sound/SettingsScreen.h"
#include "player/aircraft/HelicopterAssist.h"

#include <gtest/gtest.h>

namespace wh::test {
namespace {

using Law = GAircraftController::TAircraftControllerType;

class HelicopterAssistSetting : public FlowTest {
 protected:
  /// The Game scene with the helicopter; its assisted controller's law.
  Law flyHelicopter() {
    GameManager::CurrentPlane(4);
    EXPECT_TRUE(engine().scenes().loadScene("Game")) << engine().scenes().lastError();
    for (int i = 0; i < 3; ++i) ui().frame();
    Node* heli = engine().findWithTag("Player");
    EXPECT_NE(heli, nullptr);
    assist = heli ? heli->getComponent<HelicopterAssist>() : nullptr;
    EXPECT_NE(assist, nullptr);
    return assist && assist->_controller ? assist->_controller->type : Law::bypass;
  }
  HelicopterAssist* assist = nullptr;
};

TEST_F(HelicopterAssistSetting, OnByDefaultSwitchedInFlightAndKeptForTheNextFlight) {
  EXPECT_EQ(flyHelicopter(), Law::helicopter_autolevel) << "never set: on";
  auto* screen = engine().findObjectOfType<SettingsScreen>(true);
  ASSERT_NE(screen, nullptr) << "the Game scene's settings screen";

  screen->SetHelicopterAssist(false);
  EXPECT_FALSE(assist->_autoLevel);
  EXPECT_EQ(assist->_controller->type, Law::bypass) << "switched off at once";
  EXPECT_EQ(KeyValueStore::shared().getInt(SettingsScreen::kHelicopterAssistKey, 1), 0);

  restartEngine();
  EXPECT_EQ(flyHelicopter(), Law::bypass) << "the stored choice";
  engine().findObjectOfType<SettingsScreen>(true)->SetHelicopterAssist(true);
  EXPECT_EQ(assist->_controller->type, Law::helicopter_autolevel);
  restartEngine();
  EXPECT_EQ(flyHelicopter(), Law::helicopter_autolevel);
}

}  // namespace
}  // namespace wh::test
