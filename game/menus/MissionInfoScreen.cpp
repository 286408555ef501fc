/*
 * Fills the screen's widgets from one mission and publishes that mission as the current one.
 * Switching the node on leads to Refresh through onEnable, and a screen already on is refreshed
 * directly. Refresh and the gold count-up share `total` and its text, so Refresh leaves both alone
 * while the tween plays. Widget pointers are checked before use, so a layout may omit some.
 */
#include "game/menus/MissionInfoScreen.h"

#include "engine/audio/AudioSource.h"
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
#include "game/menus/PlayMissionButton.h"

#include <cmath>

namespace wh {

// nearbyint rounds in the default mode, to nearest with halves to even.
long roundHalfEven(float gold) { return static_cast<long>(std::nearbyint(gold)); }

void MissionInfoScreen::Show() {
  if (node()->activeSelf())
    Refresh();
  else
    node()->setActive(true);  // onEnable refreshes
}

void MissionInfoScreen::Refresh() {
  // The fallback is stored in the member, so later refreshes stay with this mission even if the
  // current one changes elsewhere.
  if (!_missionInfo) _missionInfo = GameManager::CurrentMissionInfo();
  if (!_missionInfo) {
    Log::error("MissionInfoScreen on " + node()->path() + ": no mission to show");
    return;
  }
  const MissionInfo& m = *_missionInfo;
  GameManager::CurrentMission(m._id);
  GameManager::CurrentMissionInfo(_missionInfo);
  if (_image) _image->picture = m._image;
  if (_title) _title->SetText(m._title);
  if (_description) _description->SetText(m._description);
  if (_objective1) _objective1->SetText(m._objective1);
  if (_objective2) _objective2->SetText(m._objective2);
  if (_objective3) _objective3->SetText(m._objective3);
  if (_objective1Prize) _objective1Prize->SetText(std::to_string(m._objective1Prize));
  if (_objective2Prize) _objective2Prize->SetText(std::to_string(m._objective2Prize));
  if (_objective3Prize) _objective3Prize->SetText(std::to_string(m._objective3Prize));
  // While a count-up plays it owns `total`; writing the full sum here would make the number jump
  // until the next tween step. Otherwise prizes of 100, 150 and 250 show 500.
  if (!tweener.isPlaying()) {
    total = static_cast<float>(m._objective1Prize + m._objective2Prize + m._objective3Prize);
    showTotal();
  }
  showStarOff(_star1Empty, m._id, 0);
  showStarOff(_star2Empty, m._id, 1);
  showStarOff(_star3Empty, m._id, 2);
  // The lookup goes by table position, not id: entry 14 belongs to aircraft (14 - 1) / 10 = 1.
  // Without a table, 0 is passed, the free flight entry, so the current aircraft decides which
  // button appears.
  const MissionInfoManager* table = missionTable();
  const bool bought = missionAircraftBought(table ? table->GetMissionInfoIndex(m._id) : 0);
  showNode(_playButton, bought);
  showNode(_buyButton, !bought);
}

// A `total` of 2.5 shows 2 and 3.5 shows 4.
void MissionInfoScreen::showTotal() {
  if (_totalPrize) _totalPrize->SetText(std::to_string(roundHalfEven(total)));
}

// The old tween is stopped before the state is reset, so two count-ups never write `total` in
// turn. The ease is fast at first: for 200 gold, half the time already shows 150.
void MissionInfoScreen::AddMoneyEffect(int amount) {
  tweener.stop();
  total = 0;
  soundDelay = 0;
  tweener = Tween::value(
      *this, 0.0f, static_cast<float>(amount), 1.0f,
      [this](float v) {
        total = v;
        showTotal();
      },
      {.ease = Ease::OutQuad,
       .clock = TweenClock::Real,
       .onStep =
           [this](float) {
             // Unscaled time matches the tween's real clock, so the clinks continue while game
             // time stands still. Without an engine nothing accumulates.
             const Engine* e = engine();
             soundDelay += e ? e->time().unscaledDeltaTime : 0.0f;
             // The excess is dropped at the reset: with frames of 0.03 s the sum is 0.09 after
             // three and 0.12 on the fourth, so clinks come 0.12 s apart.
             if (soundDelay > 0.1f) {
               if (audioSource && !cointSound.empty()) audioSource->playOneShot(cointSound);
               soundDelay = 0;
             }
           }});
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(MissionInfoScreen, [](auto& t) {
  t.field("_missionInfo", &MissionInfoScreen::_missionInfo);
  t.field("_image", &MissionInfoScreen::_image);
  t.field("_title", &MissionInfoScreen::_title);
  t.field("_description", &MissionInfoScreen::_description);
  t.field("_objective1", &MissionInfoScreen::_objective1);
  t.field("_objective2", &MissionInfoScreen::_objective2);
  t.field("_objective3", &MissionInfoScreen::_objective3);
  t.field("_objective1Prize", &MissionInfoScreen::_objective1Prize);
  t.field("_objective2Prize", &MissionInfoScreen::_objective2Prize);
  t.field("_objective3Prize", &MissionInfoScreen::_objective3Prize);
  t.field("_totalPrize", &MissionInfoScreen::_totalPrize);
  t.field("_star1Empty", &MissionInfoScreen::_star1Empty);
  t.field("_star2Empty", &MissionInfoScreen::_star2Empty);
  t.field("_star3Empty", &MissionInfoScreen::_star3Empty);
  t.field("_playButton", &MissionInfoScreen::_playButton);
  t.field("_buyButton", &MissionInfoScreen::_buyButton);
  t.field("audioSource", &MissionInfoScreen::audioSource);
  t.field("cointSound", &MissionInfoScreen::cointSound);
  t.op("Show", &MissionInfoScreen::Show);
  t.op("Refresh", &MissionInfoScreen::Refresh);
  t.op("AddMoneyEffect", &MissionInfoScreen::AddMoneyEffect);
})
