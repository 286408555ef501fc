/*
 * Decides when the rate prompt appears and handles the rate and social buttons. Ratings and likes
 * are recorded through the scene's `GameProgress` when one is found, otherwise directly through
 * `PlayerPrefsHelper`. Each button raises its `PlayerFeedback` event last, so subscribers run
 * after the record is made.
 */
#include "game/sound/RateUs.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/progress/GameProgress.h"
#include "game/progress/Gold.h"
#include "game/save/PlayerPrefsHelper.h"
#include "game/sound/ExternalLink.h"
#include "game/sound/PlayerFeedback.h"

namespace wh {
namespace {
void show(Node* n, bool on) {
  if (n && n->activeSelf() != on) n->setActive(on);
}
// Tries the "GameManager" node first and searches the scene only if that node or its component is
// missing. Null is a normal result, and callers must handle it.
GameProgress* progress(Engine& e) {
  if (Node* gm = e.find("GameManager"))
    if (auto* p = gm->getComponent<GameProgress>()) return p;
  return e.findObjectOfType<GameProgress>(true);
}
}  // namespace

// The function-local static is built on the first call, so code that subscribes during static
// initialisation in another source file always finds a constructed event.
Event<>& PlayerFeedback::RateClicked() {
  static Event<> e;
  return e;
}
Event<>& PlayerFeedback::SocialClicked() {
  static Event<> e;
  return e;
}

void RateUsButton::RateGame() {
  ExternalLink::open(ExternalLink::storeLink(Identifier));
  if (GameProgress* p = progress(*engine())) p->SaveGameRating();
  else PlayerPrefsHelper::SaveGameRating();
  PlayerFeedback::RateClicked()();
}

// Only decides; the count is reset in `start`. With 3 wins and 5 launches the first test gives
// true; with 1 win, 5 launches give false and 4 give true.
bool RateUsScreen::ShouldShow(std::int32_t victories, std::int32_t launches) {
  if (victories >= _showScreenEveryXVictories) return true;
  return launches % 2 == 0;
}

void RateUsScreen::start() {
  if (PlayerPrefsHelper::GetRating()) return;
  const std::int32_t victories = PlayerPrefsHelper::GetVictories();
  const bool show3 = victories >= _showScreenEveryXVictories;
  // The reset comes before the decision, which is why `victories` was copied beforehand. With 4
  // wins the stored count becomes 0 while `ShouldShow` still receives 4. Reading the count again
  // here would leave the choice to launch parity.
  if (show3) GameManager::Victories(0);  // the manager's copy and the store together
  if (ShouldShow(victories, PlayerPrefsHelper::GetExecutionCount())) show(_rateUsScreen, true);
}

void Facebook::start() {
  // A `gold` reference assigned by the scene is kept; the search runs only when there is none.
  if (!gold)
    if (Engine* e = engine()) gold = e->findObjectOfType<Gold>(true);
  if (PlayerPrefsHelper::GetSocialMediaLike()) show(node(), false);
  if (moneyText) moneyText->SetText(fmt::format("{}", facebookGold));
}

void Facebook::Like() {
  // A second tap in the same frame, or a button left visible by a scene, pays nothing more.
  if (PlayerPrefsHelper::GetSocialMediaLike()) {
    show(node(), false);
    return;
  }
  ExternalLink::open(url);
  // The like is recorded before the gold is added, and the check at the top reads that record, so
  // the payment depends on this step.
  if (GameProgress* p = progress(*engine())) p->SetSocialMediaLike();
  else PlayerPrefsHelper::SaveSocialMediaLike();
  if (gold) gold->Add(facebookGold);
  show(node(), false);
  PlayerFeedback::SocialClicked()();
}

WH_REGISTER_COMPONENT(RateUsButton, [](auto& t) {
  t.field("Identifier", &RateUsButton::Identifier);
  t.op("RateGame", &RateUsButton::RateGame);
});
WH_REGISTER_COMPONENT(RateUsScreen, [](auto& t) { t.field("_rateUsScreen", &RateUsScreen::_rateUsScreen); });
WH_REGISTER_COMPONENT(Facebook, [](auto& t) {
  t.field("url", &Facebook::url);
  t.field("facebookGold", &Facebook::facebookGold);
  t.field("moneyText", &Facebook::moneyText);
  t.field("gold", &Facebook::gold);
  t.op("Like", &Facebook::Like);
});

}  // namespace wh
