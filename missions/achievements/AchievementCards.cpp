/*
 * Fills achievement cards and pays out their rewards. The stored state, read by title through
 * AchievementNames, decides what a card shows and whether a click pays; the widgets only display
 * it. On opening, AchievementMenuItem copies its info into the widgets, and after a short delay
 * AchievementTrigger overwrites button and progress from the stored state. A click runs
 * AchievementCard::OnClick, which stores the claim, adds the gold, redraws the card and then
 * raises AchievementClaimed.
 */
#include "missions/achievements/AchievementCards.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/progress/Gold.h"
#include "missions/achievements/AchievementNames.h"
#include "missions/achievements/Achievements.h"

namespace wh {
namespace {
Text* label(Button* b) { return b ? b->node()->getComponentInChildren<Text>(true) : nullptr; }
}  // namespace

const std::string& AchievementMenuItem::title() const {
  // A static empty string, since the method returns a reference that has to outlive the call.
  static const std::string none;
  return _info ? _info->_title : none;
}

void AchievementMenuItem::onEnable() {
  if (!_info) _info = node()->getComponent<AchievementInfo>();
  if (!_info) return;
  if (_image) _image->picture = _info->_image;
  if (_title) _title->SetText(_info->_title);
  if (_description) _description->SetText(_info->_description);
  // Provisional: Refresh later replaces it with 0 or 1 from the stored state.
  if (_progress) _progress->setValueWithoutNotify(_info->_progress);
  if (_money) _money->SetText(Gold::Format(_info->_money));
}

void AchievementMenuItem::showState(int state) {
  const bool claimed = state == AchievementNames::kClaimed;
  // Only state 1 enables the button. State 0 gives a disabled "Claim" with an empty bar, state 2 a
  // disabled "Claimed" with a full one.
  if (_claimButton) _claimButton->setInteractable(state == AchievementNames::kEarned);
  if (Text* t = label(_claimButton)) t->SetText(claimed ? AchievementInfo::kClaimed : AchievementInfo::kClaim);
  if (_progress) _progress->setValueWithoutNotify(state == AchievementNames::kNotEarned ? 0.0f : 1.0f);
}

void AchievementCard::awake() {
  // Inside this class Gold and AchievementMenuItem name the members, so the types need the wh::
  // prefix.
  if (!Gold)
    if (Engine* e = engine()) Gold = e->findObjectOfType<wh::Gold>(true);
  if (!_button) _button = node()->getComponentInChildren<Button>(true);
  if (!AchievementMenuItem) AchievementMenuItem = node()->getComponent<wh::AchievementMenuItem>();
  // title() is empty until _info is set, and the state lookup below needs the title to form its
  // key.
  if (AchievementMenuItem && !AchievementMenuItem->_info)
    AchievementMenuItem->_info = node()->getComponent<AchievementInfo>();
  if (AchievementMenuItem && AchievementNames::stored(AchievementMenuItem->title()) == AchievementNames::kClaimed) {
    AchievementMenuItem->showState(AchievementNames::kClaimed);
    if (Text* t = label(_button)) t->fontSize = AchievementInfo::kClaimedFontSize;
  }
}

void AchievementCard::onEnable() {
  // The id guards against a second subscription, which would run OnClick twice per click.
  if (_button && !subscription_) subscription_ = _button->clicked.add([this] { OnClick(); });
}

void AchievementCard::onDisable() {
  if (_button && subscription_) _button->clicked.remove(subscription_);
  subscription_ = 0;
}

void AchievementCard::OnClick() {
  if (!AchievementMenuItem || !AchievementMenuItem->_info) return;
  const std::string& title = AchievementMenuItem->title();
  // Reads the store again instead of relying on the button, so of two quick clicks the second
  // finds state 2 and stops here.
  if (AchievementNames::stored(title) != AchievementNames::kEarned) return;
  // Claimed first: a crash between the two writes loses this prize rather than paying it twice.
  AchievementNames::store(title, AchievementNames::kClaimed);
  if (Gold) Gold->Add(AchievementMenuItem->_info->_money);
  AchievementMenuItem->showState(AchievementNames::kClaimed);
  if (Text* t = label(_button)) t->fontSize = AchievementInfo::kClaimedFontSize;
  Log::info(fmt::format("Title: {}", title));
  // Raised last, so listeners find the claim already stored.
  Achievements::AchievementClaimed()(title);
}

// Collected once; a card added below the panel later is not refreshed.
void AchievementTrigger::awake() { items = node()->getComponentsInChildren<wh::AchievementMenuItem>(true); }

// Each opening shows the states anew: an achievement may have been earned since.
void AchievementTrigger::onEnable() { invoke("Refresh", kDelay, [this] { Refresh(); }, true); }

void AchievementTrigger::Refresh() {
  Log::info(fmt::format("Test: {}", items.size()));
  for (wh::AchievementMenuItem* item : items) {
    // Covers a card whose onEnable has not run yet; without its info the title, and so the key's
    // name part, would be empty.
    if (!item->_info) item->_info = item->node()->getComponent<AchievementInfo>();
    const std::string& title = item->title();
    Log::info(fmt::format("Achievementtext: {}", title));
    const int state = AchievementNames::stored(title);
    if (state == AchievementNames::kNotEarned) Log::info(fmt::format("Achievementtext FALSE : {}", title));
    item->showState(state);
  }
}

WH_REGISTER_COMPONENT(AchievementInfo, [](auto& t) {
  t.field("_image", &AchievementInfo::_image);
  t.field("_title", &AchievementInfo::_title);
  t.field("_description", &AchievementInfo::_description);
  t.field("_money", &AchievementInfo::_money);
  t.field("_progress", &AchievementInfo::_progress);
});
WH_REGISTER_COMPONENT(AchievementMenuItem, [](auto& t) {
  t.field("_info", &AchievementMenuItem::_info);
  t.field("_image", &AchievementMenuItem::_image);
  t.field("_title", &AchievementMenuItem::_title);
  t.field("_description", &AchievementMenuItem::_description);
  t.field("_progress", &AchievementMenuItem::_progress);
  t.field("_money", &AchievementMenuItem::_money);
  t.field("_claimButton", &AchievementMenuItem::_claimButton);
});
WH_REGISTER_COMPONENT(AchievementCard, [](auto& t) {
  t.field("AchievementMenuItem", &AchievementCard::AchievementMenuItem);
  t.field("_button", &AchievementCard::_button);
  t.field("Gold", &AchievementCard::Gold);
  t.op("OnClick", &AchievementCard::OnClick);
});
WH_REGISTER_COMPONENT(AchievementTrigger, [](auto& t) {
  t.field("AchievementMenuItem", &AchievementTrigger::AchievementMenuItem);
  t.op("Refresh", &AchievementTrigger::Refresh);
});

}  // namespace wh
