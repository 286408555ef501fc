/*
 * Runs the result screen's two video offers, from the press to the payout or the restart. Each
 * press gives ChannelAds a callback that can come back after the button is gone, so it holds only
 * a weak copy of `alive_` and checks it before touching `this`. On the reward path, EarnedPrize
 * feeds Bonus, the screen animates the total, and only the bonus is added to Gold here. The
 * restart path goes through GameManager instead and needs no amounts.
 */
#include "ads/video/ResultScreenVideoButtons.h"

#include "ads/video/ChannelAds.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameManager.h"
#include "game/menus/MissionInfo.h"
#include "game/menus/MissionInfoScreen.h"
#include "game/progress/Gold.h"
#include "game/save/PlayerPrefsHelper.h"

#include <cmath>

namespace wh {

std::int32_t VideoAdRewardButton::Bonus(std::int32_t prize) {
  // Exact in integers: 20 % is prize / 5; the remainder decides, halves to even.
  const std::int64_t q = prize / 5, r = prize % 5;
  std::int64_t bonus = q;
  // A remainder of 3 or 4 rounds up: a prize of 13 gives q = 2 and r = 3, and 6 > 5 makes the
  // bonus 3.
  if (2 * r > 5 || (2 * r == 5 && (q % 2) != 0)) bonus += 1;
  return static_cast<std::int32_t>(bonus);
}

std::int32_t VideoAdRewardButton::EarnedPrize() {
  const MissionInfo* info = GameManager::CurrentMissionInfo();
  // Without a current mission the prize is 0, which GetGold takes as nothing to pay.
  if (!info) return 0;
  const int prizes[3] = {info->_objective1Prize, info->_objective2Prize, info->_objective3Prize};
  // Summed in 64 bits so that three large prizes cannot overflow before the result is capped at
  // INT32_MAX.
  std::int64_t sum = 0;
  for (int star = 0; star < 3; ++star)
    if (PlayerPrefsHelper::GetStar(info->_id, star)) sum += prizes[star];
  return static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
}

void VideoAdRewardButton::OnPress() {
  std::weak_ptr<bool> alive = alive_;
  ChannelAds::ShowRewardedVideo("GetGold", true, [this, alive](bool watched) {
    if (alive.lock() && watched) GetGold();
  });
}

void VideoAdRewardButton::GetGold() {
  const std::int32_t prize = EarnedPrize();
  // Leaves before Bonus and the money effect, so neither ever sees a prize of zero or less.
  if (prize <= 0) return hide();
  const std::int32_t bonus = Bonus(prize);
  Engine* e = engine();
  if (!missionInfoScreen && e) missionInfoScreen = e->findObjectOfType<MissionInfoScreen>(true);
  if (missionInfoScreen) missionInfoScreen->AddMoneyEffect(prize + bonus);
  if (Gold* gold = e ? e->findObjectOfType<Gold>(true) : nullptr)
    gold->Add(bonus);
  else
    Log::warning("VideoAdRewardButton: no Gold in the run; the bonus of " + std::to_string(bonus) + " is lost");
  hide();
}

void VideoAdRewardButton::hide() {
  if (node()) node()->setActive(false);
}

void RestartVideoAdButton::OnPress() {
  std::weak_ptr<bool> alive = alive_;
  ChannelAds::ShowRewardedVideo("DidRestart", true, [this, alive](bool watched) {
    if (!alive.lock() || !watched) return;
    GameManager* manager = GameManager::Get();
    if (!manager) return Log::warning("RestartVideoAdButton: no GameManager in the run");
    // Passed before PlayMission, so the mission already starts with the restart mark set to false.
    GameManager::DidRestart(false);
    manager->PlayMission();
  });
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(VideoAdRewardButton, [](auto& t) {
  t.field("missionInfoScreen", &VideoAdRewardButton::missionInfoScreen)
      .op("OnPress", &VideoAdRewardButton::OnPress)
      .op("GetGold", &VideoAdRewardButton::GetGold);
})
WH_REGISTER_COMPONENT(RestartVideoAdButton, [](auto& t) { t.op("OnPress", &RestartVideoAdButton::OnPress); })
