/*
 * Fills the mission cards for the current aircraft. UpdateButtons() turns the aircraft's index
 * into a run of consecutive table indices, gives each card a pointer to its MissionInfo and has
 * the card redraw itself; tapping a card hands that same pointer to the information screen.
 * Progress and the mission table come from the surviving game manager first, with a search of the
 * loaded scenes as fallback.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/menus/MissionButton.h"
#include "game/menus/MissionButtonsArea.h"
#include "game/menus/MissionInfo.h"
#include "game/menus/MissionInfoManager.h"
#include "game/menus/MissionInfoScreen.h"
#include "game/progress/GameProgress.h"

#include <fmt/format.h>

namespace wh {

void showNode(Node* node, bool shown) {
  // Compares the node's own flag and calls setActive only on a change, so repeated refreshes cost
  // nothing.
  if (node && node->activeSelf() != shown) node->setActive(shown);
}

namespace {
GameProgress* runProgress() {
  // A manager's answer is final, even when null; the search below serves only a run without a
  // manager.
  if (GameManager* gm = GameManager::Get()) return gm->GetProgress();
  Engine* e = Engine::current();
  return e ? e->findObjectOfType<GameProgress>(true) : nullptr;
}
}  // namespace

void showStarOff(Node* off, int missionID, int starID) {
  GameProgress* progress = runProgress();
  // With no progress to ask, the star shows as not earned.
  showNode(off, !(progress && progress->IsStarUnlocked(missionID, starID)));
}

MissionInfoManager* missionTable() {
  if (GameManager* gm = GameManager::Get())
    if (auto* table = gm->node()->getComponent<MissionInfoManager>()) return table;
  Engine* e = Engine::current();
  return e ? e->findObjectOfType<MissionInfoManager>(true) : nullptr;
}

int MissionButtonsArea::CalculateMissionOffset() const {
  // With ten cards, aircraft 0 starts at 1 and aircraft 2 at 21. missionAircraft() divides by a
  // fixed ten, so the two agree for an area of ten cards.
  return GameManager::CurrentPlane() * static_cast<int>(_buttons.size()) + 1;
}

void MissionButtonsArea::UpdateButtons() {
  // The game manager of this scene's file may be the copy that destroys itself.
  if (GameManager* gm = GameManager::Get()) _gameManager = gm;
  if (MissionInfoManager* table = missionTable()) _missionInfoManager = table;
  const int offset = CalculateMissionOffset();
  for (std::size_t i = 0; i < _buttons.size(); ++i) {
    MissionButton* card = _buttons[i];
    // An empty slot still uses up its index, so the cards after it keep their missions.
    if (!card) continue;
    const int index = offset + static_cast<int>(i);
    // Null is stored as well: it clears the previous aircraft's mission, and the card then hides.
    card->_missionInfo = _missionInfoManager ? _missionInfoManager->GetMissionInfo(index) : nullptr;
    if (!card->_missionInfo)
      Log::error(fmt::format("MissionButtonsArea on {}: the mission table has no entry {}", node()->path(), index));
    card->UpdateButton();
  }
}

void MissionButton::UpdateButton() {
  const bool shown = _missionInfo != nullptr;
  // This also brings a hidden card back once UpdateButtons() has given it a mission again.
  if (node()) showNode(node(), shown);
  if (!shown) return;
  const MissionInfo& m = *_missionInfo;
  if (_image) _image->picture = m._image;
  if (_title) _title->SetText(m._title);
  if (_money) _money->SetText(std::to_string(m._objective1Prize + m._objective2Prize + m._objective3Prize));
  // Star ids count from 0 while the fields count from 1.
  showStarOff(_star1off, m._id, 0);
  showStarOff(_star2off, m._id, 1);
  showStarOff(_star3off, m._id, 2);
}

void MissionButton::ShowMissionInfoScreen() {
  if (!_missionInfoScreen || !_missionInfo) {
    Log::error(fmt::format("MissionButton on {}: {}", node()->path(),
                           _missionInfo ? "no information screen set" : "no mission on this card"));
    return;
  }
  // Set before Show(), so that the screen already holds this card's mission when it opens.
  _missionInfoScreen->_missionInfo = _missionInfo;
  _missionInfoScreen->Show();
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(MissionButton, [](auto& t) {
  t.field("_missionInfo", &MissionButton::_missionInfo);
  t.field("_image", &MissionButton::_image);
  t.field("_title", &MissionButton::_title);
  t.field("_money", &MissionButton::_money);
  t.field("_star1off", &MissionButton::_star1off);
  t.field("_star2off", &MissionButton::_star2off);
  t.field("_star3off", &MissionButton::_star3off);
  t.field("_missionInfoScreen", &MissionButton::_missionInfoScreen);
  t.op("UpdateButton", &MissionButton::UpdateButton);
  t.op("ShowMissionInfoScreen", &MissionButton::ShowMissionInfoScreen);
})
WH_REGISTER_COMPONENT(MissionButtonsArea, [](auto& t) {
  // UpdateButtons() overwrites this field and the next whenever its lookups succeed; the scene's
  // values serve otherwise.
  t.field("_gameManager", &MissionButtonsArea::_gameManager);
  t.field("_missionInfoManager", &MissionButtonsArea::_missionInfoManager);
  t.field("_buttons", &MissionButtonsArea::_buttons);
  t.op("UpdateButtons", &MissionButtonsArea::UpdateButtons);
})
