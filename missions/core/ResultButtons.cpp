/*
 * Forwards three button operations to the game manager, which is looked up afresh on each press,
 * so no pointer to it is kept here.
 */
#include "missions/core/ResultButtons.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameManager.h"

namespace wh {

namespace {
// `what` completes the logged sentence, as in "no game manager to restart the mission". The null
// return makes the caller skip its call.
GameManager* manager(const char* what) {
  GameManager* gm = GameManager::Get();
  if (!gm) Log::error(std::string("ResultButtons: no game manager to ") + what);
  return gm;
}
}  // namespace

void ResultButtons::NextMission() {
  if (GameManager* gm = manager("go to the next mission")) gm->NextMission();
}
void ResultButtons::RestartMission() {
  if (GameManager* gm = manager("restart the mission")) gm->RestartMission();
}
void ResultButtons::GoToHangar() {
  if (GameManager* gm = manager("go to the hangar")) gm->GoToHangar();
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(ResultButtons, [](auto& t) {
  t.op("NextMission", &ResultButtons::NextMission);
  t.op("RestartMission", &ResultButtons::RestartMission);
  t.op("GoToHangar", &ResultButtons::GoToHangar);
})
