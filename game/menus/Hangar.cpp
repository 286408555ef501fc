/*
 * Keeps the display in step with the index held by GameManager::CurrentPlane(). Paging hides the
 * old entry, writes the index and has ActivatePlane() show the new one; update() compares the
 * index with shown_ and does the same when other code wrote it. Init() has to come first because
 * it switches off whatever the scene left on, so CyclePlane() and UnlockPlane() call it and
 * update() waits for it. A purchase changes only the buttons and the message.
 */
#include "game/menus/Hangar.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/menus/MissionButton.h"
#include "game/menus/MissionButtonsArea.h"
#include "game/progress/GameProgress.h"
#include "game/progress/Gold.h"

#include <fmt/format.h>

namespace wh {

template <typename T>
const T* Hangar::entry(const std::vector<T>& list, int index, const char* what) const {
  // The sign is tested before the cast, as a negative index would become a huge unsigned one. The
  // result points into the list and holds only while the list is unchanged.
  if (index >= 0 && index < static_cast<int>(list.size())) return &list[static_cast<std::size_t>(index)];
  Log::error(fmt::format("Hangar on {}: aircraft {} has no entry in {} (it holds {})",
                         node() ? node()->path() : std::string("(no node)"), index, what, list.size()));
  return nullptr;
}

void Hangar::Init() {
  // Enabling the hangar again changes nothing here; update() catches up with an index written in
  // between.
  if (_initOK) return;
  // Every model and dot off, so that only the current one shows.
  for (Node* plane : _planes) showNode(plane, false);
  for (Node* dot : _dots) showNode(dot, false);
  _initOK = true;
  ActivatePlane();
}

// Looked up at each use: when the menu is the run's first scene, its game
// manager may wake after the hangar.
GameProgress* Hangar::progress() {
  // Each pointer is replaced only when a new one is found, so the scene's own _gameProgress and
  // _gold remain as the fallback.
  if ((_gameman = GameManager::Get())) {
    if (GameProgress* p = _gameman->GetProgress()) _gameProgress = p;
    if (Gold* g = _gameman->node()->getComponent<Gold>()) _gold = g;
  }
  return _gameProgress;
}

Node* Hangar::CurrentModel() const {
  const int current = GameManager::CurrentPlane();
  if (current < 0 || current >= static_cast<int>(_planes.size())) return nullptr;
  return _planes[static_cast<std::size_t>(current)];
}

void Hangar::update() {
  if (!_initOK || shown_ == GameManager::CurrentPlane()) return;
  hideShown();
  ActivatePlane();
  if (_missionButtonsArea) _missionButtonsArea->UpdateButtons();
}

void Hangar::hideShown() {
  // Models and dots are checked separately because the lists may differ in length. Before the
  // first activation shown_ is -1 and nothing is hidden.
  if (shown_ >= 0 && shown_ < static_cast<int>(_planes.size())) showNode(_planes[static_cast<std::size_t>(shown_)], false);
  if (shown_ >= 0 && shown_ < static_cast<int>(_dots.size())) showNode(_dots[static_cast<std::size_t>(shown_)], false);
}

void Hangar::ActivatePlane() {
  const int current = GameManager::CurrentPlane();
  // Recorded even when the index has no model: update() then sees no difference, and the missing
  // entries are logged once instead of every frame.
  shown_ = current;
  // Two tests, as entry() yields a pointer to the slot: the index may be missing, or the slot may
  // be empty.
  if (Node* const* model = entry(_planes, current, "_planes"); model && *model) {
    (*model)->setLocalRotation(Quat(1, 0, 0, 0));  // the player may have turned it
    (*model)->setActive(true);
  }
  if (Node* const* dot = entry(_dots, current, "_dots")) showNode(*dot, true);
  const std::string* name = entry(_planeNames, current, "_planeNames");
  if (_nameLabel) _nameLabel->SetText(name ? *name : std::string());
  GameProgress* gp = progress();
  // Without any progress the aircraft counts as not bought, so the buy button shows.
  const bool bought = gp && gp->IsPlaneUnlocked(current);
  showNode(_buyButton, !bought);
  showNode(_freeFlightButton, bought);
  showNode(_notEnoughGold, false);
  const std::int32_t* cost = entry(_planeCost, current, "_planeCost");
  if (_priceTag) _priceTag->SetText(cost ? Gold::Format(*cost) : std::string());
}

void Hangar::CyclePlane(bool forward) {
  Init();
  const int count = static_cast<int>(_planes.size());
  if (count == 0) return;
  // With three aircraft, forward from 2 gives 0 and back from 0 gives 2; a leftover 7 gives 0
  // forward and 2 back.
  int current = GameManager::CurrentPlane();
  hideShown();
  // An index left over from a larger hangar (or the command line) pages from the nearest end.
  current = forward ? (current + 1 >= count || current < 0 ? 0 : current + 1)
                    : (current - 1 < 0 || current > count ? count - 1 : current - 1);
  // Written before ActivatePlane(), which reads it back and sets shown_ to match, so the next
  // update() does not repeat the work.
  GameManager::CurrentPlane(current);
  ActivatePlane();
  if (_missionButtonsArea) _missionButtonsArea->UpdateButtons();
}

void Hangar::UnlockPlane() {
  Init();
  const int id = GameManager::CurrentPlane();
  const std::int32_t* cost = entry(_planeCost, id, "_planeCost");
  GameProgress* gp = progress();
  if (!gp) Log::error("Hangar on " + node()->path() + ": no GameProgress; aircraft cannot be bought");
  if (!cost || !gp) return;
  if (gp->BuyPlane(id, *cost)) {
    showNode(_buyButton, false);
    showNode(_freeFlightButton, true);
    showNode(_notEnoughGold, false);
    // The analytics event of a bought aircraft belongs to the ads layer, which
    // sits above the game: it learns of purchases from the saved unlocks.
    const std::string* name = entry(_planeNames, id, "_planeNames");
    Log::info(fmt::format("Hangar: bought aircraft {} ({}) for {} gold", id, name ? *name : std::string("?"), *cost));
  } else if (!gp->IsPlaneUnlocked(id)) {
    // BuyPlane can also fail for an aircraft already unlocked; the message is kept for locked
    // ones.
    showNode(_notEnoughGold, true);
  }
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(Hangar, [](auto& t) {
  t.field("_planes", &Hangar::_planes);
  t.field("_planeNames", &Hangar::_planeNames);
  t.field("_planeCost", &Hangar::_planeCost);
  t.field("_dots", &Hangar::_dots);
  t.field("_nameLabel", &Hangar::_nameLabel);
  t.field("_gameProgress", &Hangar::_gameProgress);
  t.field("_buyButton", &Hangar::_buyButton);
  t.field("_priceTag", &Hangar::_priceTag);
  t.field("_notEnoughGold", &Hangar::_notEnoughGold);
  t.field("_gold", &Hangar::_gold);
  t.field("_missionButtonsArea", &Hangar::_missionButtonsArea);
  t.field("_freeFlightButton", &Hangar::_freeFlightButton);
  t.op("NextPlane", &Hangar::NextPlane);
  t.op("PreviousPlane", &Hangar::PreviousPlane);
  t.op("UnlockPlane", &Hangar::UnlockPlane);
  t.op("ActivatePlane", &Hangar::ActivatePlane);
})
