/*
 * Passes button presses on to the surviving game manager, looked up afresh at each press. Free
 * flight, playing and restarting first check that the aircraft is bought, and a refused press
 * returns before both the manager's action and the placement call that follows it. The check works
 * from a mission's table index, where 0 stands for the current aircraft. PlaneNameLabel works
 * apart from this, comparing its text with the current aircraft's name every frame.
 */
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/flow/ChannelPlacements.h"
#include "game/flow/GameManager.h"
#include "game/menus/FreeFlightButton.h"
#include "game/menus/MissionButtonsArea.h"
#include "game/menus/MissionInfo.h"
#include "game/menus/MissionInfoManager.h"
#include "game/menus/PlaneNameLabel.h"
#include "game/menus/PlayMissionButton.h"
#include "game/progress/GameProgress.h"

namespace wh {

void PlaneNameLabel::update() {
  auto* text = node()->getComponent<Text>();
  if (!text) return;
  const int plane = GameManager::CurrentPlane();
  // The conditional yields a temporary string, a copy of the name or an empty one, and the const
  // reference keeps it alive to the end of the method. An index outside names thus blanks the
  // label.
  const std::string& name =
      plane >= 0 && plane < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(plane)] : std::string();
  if (text->text != name) text->text = name;
}

namespace {

// The surviving game manager, or null with the log line naming who asked.
GameManager* gameManagerFor(const char* who) {
  GameManager* gm = GameManager::Get();
  if (!gm) Log::error(std::string(who) + ": no GameManager in this run");
  return gm;
}

int currentMissionIndex() {
  const MissionInfoManager* table = missionTable();
  // Without a table the answer is 0, which makes missionAircraft() fall back to the current
  // aircraft.
  return table ? table->GetMissionInfoIndex(GameManager::CurrentMission()) : 0;
}

// False, with a log line, when the mission at table `index` flies an aircraft not yet bought.
bool mayFly(int index, const char* who) {
  if (missionAircraftBought(index)) return true;
  Log::warning(std::string(who) + ": aircraft " + std::to_string(missionAircraft(index)) +
               " is not bought yet; the mission does not start");
  return false;
}

}  // namespace

// Table indices start at 1 and run in tens per aircraft: 1 to 10 give aircraft 0, 11 to 20 give
// aircraft 1. Subtracting 1 first keeps 10 and 20 with their own group.
int missionAircraft(int index) { return index <= 0 ? GameManager::CurrentPlane() : (index - 1) / 10; }

bool missionAircraftBought(int index) {
  GameManager* gm = GameManager::Get();
  GameProgress* progress = gm ? gm->GetProgress() : nullptr;
  // No manager or no progress counts as not bought, so mayFly() refuses in that case too.
  return progress && progress->IsPlaneUnlocked(missionAircraft(index));
}

void FreeFlightButton::PlayFreeFlight() {
  GameManager* gm = gameManagerFor("FreeFlightButton");
  // Index 0 asks about the current aircraft, since free flight has no mission.
  if (!gm || !mayFly(0, "FreeFlightButton")) return;
  gm->PlayFreeFlight();
  ChannelPlacements::current().NativePlacement("101");
}

void PlayMissionButton::PlayMission() {
  GameManager* gm = gameManagerFor("PlayMissionButton");
  // What counts is the aircraft the current mission belongs to, which can differ from the one
  // shown in the hangar.
  if (!gm || !mayFly(currentMissionIndex(), "PlayMissionButton")) return;
  gm->PlayMission();
  ChannelPlacements::current().NativePlacement("103");
  ChannelPlacements::current().NativePlacement("105", true);
}

void PlayMissionButton::RestartMission() {
  GameManager* gm = gameManagerFor("PlayMissionButton");
  if (!gm || !mayFly(currentMissionIndex(), "PlayMissionButton")) return;
  gm->RestartMission();
  ChannelPlacements::current().NativePlacement("106");
}

// The next mission flies the same aircraft (NextMission goes back to the
// hangar at the end of each aircraft's ten), so it needs no check of its own.
void PlayMissionButton::NextMission() {
  GameManager* gm = gameManagerFor("PlayMissionButton");
  if (!gm) return;
  gm->NextMission();
  ChannelPlacements::current().NativePlacement("108");
}

void GoToHangarButton::GoToHangar() {
  GameManager* gm = gameManagerFor("GoToHangarButton");
  if (!gm) return;
  gm->GoToHangar();
  ChannelPlacements::current().NativePlacement("103");
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(PlaneNameLabel, [](auto& t) { t.field("names", &PlaneNameLabel::names); })
WH_REGISTER_COMPONENT(FreeFlightButton, [](auto& t) {
  t.op("PlayFreeFlight", &FreeFlightButton::PlayFreeFlight);
  // Two names for one method, so either operation starts free flight.
  t.op("OnClick", &FreeFlightButton::PlayFreeFlight);
})
WH_REGISTER_COMPONENT(PlayMissionButton, [](auto& t) {
  t.op("PlayMission", &PlayMissionButton::PlayMission);
  t.op("RestartMission", &PlayMissionButton::RestartMission);
  t.op("NextMission", &PlayMissionButton::NextMission);
})
WH_REGISTER_COMPONENT(GoToHangarButton, [](auto& t) { t.op("GoToHangar", &GoToHangarButton::GoToHangar); })
