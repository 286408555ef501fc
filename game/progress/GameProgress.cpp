/*
 * Keeps the player's progress in memory and passes each change on to the saved data. Init loads
 * everything once, and the public queries and changes call it first, so other components may use
 * them before start has run. Gold takes a separate path: the Gold component announces a change and
 * the handler saves it, except during a purchase, which saves gold and unlock together. A cloud
 * merge that includes gold leads to RestoreData.
 */
#include "game/progress/GameProgress.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/progress/Gold.h"
#include "game/save/PlayerPrefsHelper.h"
#include "game/save/iCloudGameSaving.h"

namespace wh {

void GameProgress::start() { Init(); }

// The handlers hold `this`, so they must be removed before the component goes. An id of 0 means
// not subscribed, which also covers destruction before Init.
void GameProgress::onDestroy() {
  if (_gold && goldSubscription_) _gold->AmountChanged.remove(goldSubscription_);
  if (cloudSubscription_) iCloudGameSaving::OnLoadedDataCompleted.remove(cloudSubscription_);
  goldSubscription_ = cloudSubscription_ = 0;
}

void GameProgress::Init() {
  if (_initOK) return;
  // All 51 x 3 = 153 flags must exist before the loop below writes them by index.
  _stars.assign(_missions * _starsPerMission, false);
  if (_gold) {
    _gold->Add(PlayerPrefsHelper::GetGold());
    // After the Add, so that loading does not save the gold back.
    goldSubscription_ = _gold->AmountChanged.add([this](std::int32_t amount) { OnGoldChange(amount); });
  } else {
    Log::error(fmt::format("GameProgress on {}: no Gold set; gold is neither shown nor saved",
                           node() ? node()->path() : std::string("(no node)")));
  }
  if (!_isPlaneUnlocked.empty()) _isPlaneUnlocked[0] = true;
  // The scene's list length sets how many aircraft are loaded. The interrupted-purchase step runs
  // only for an aircraft not already recorded as unlocked.
  for (std::size_t id = 1; id < _isPlaneUnlocked.size(); ++id)
    _isPlaneUnlocked[id] = PlayerPrefsHelper::IsPlaneUnlocked(static_cast<int>(id)) ||
                           PlayerPrefsHelper::CompleteInterruptedPurchase(static_cast<int>(id));
  // Index 7 is mission 7 / 3 = 2, star 7 % 3 = 1.
  for (int i = 0; i < _missions * _starsPerMission; ++i)
    _stars[static_cast<std::size_t>(i)] = PlayerPrefsHelper::GetStar(GetMissionID(i), GetStarID(i));
  _socialMediaLike = PlayerPrefsHelper::GetSocialMediaLike();
  _gameRated = PlayerPrefsHelper::GetRating();
  cloudSubscription_ = iCloudGameSaving::OnLoadedDataCompleted.add([this] { onCloudDataLoaded(); });
  _initOK = true;
}

// Gold is reloaded only when its own key was among those merged; a merge of other keys leaves the
// running total untouched.
void GameProgress::onCloudDataLoaded() {
  if (!iCloudGameSaving::hasInstance()) return;
  const auto& keys = iCloudGameSaving::instance().lastMergedKeys;
  if (std::find(keys.begin(), keys.end(), PlayerPrefsHelper::_goldTag) != keys.end()) RestoreData();
}

bool GameProgress::IsPlaneUnlocked(int id) {
  Init();
  return id >= 0 && static_cast<std::size_t>(id) < _isPlaneUnlocked.size() &&
         _isPlaneUnlocked[static_cast<std::size_t>(id)];
}

// Unlocks without payment; BuyPlane is the path that takes gold.
void GameProgress::UnlockPlane(int id) {
  Init();
  if (id < 0 || static_cast<std::size_t>(id) >= _isPlaneUnlocked.size()) {
    Log::error(fmt::format("GameProgress: aircraft {} does not exist (there are {})", id, _isPlaneUnlocked.size()));
    return;
  }
  _isPlaneUnlocked[static_cast<std::size_t>(id)] = true;
  PlayerPrefsHelper::SavePlaneUnlock(id);
}

// The refusals come before the payment, so a bad id, a negative cost or an aircraft already owned
// costs nothing.
bool GameProgress::BuyPlane(int id, std::int32_t cost) {
  Init();
  if (id < 0 || static_cast<std::size_t>(id) >= _isPlaneUnlocked.size() || cost < 0) {
    Log::error(fmt::format("GameProgress: cannot buy aircraft {} for {} gold (there are {} aircraft)", id, cost,
                           _isPlaneUnlocked.size()));
    return false;
  }
  if (!_gold || _isPlaneUnlocked[static_cast<std::size_t>(id)]) return false;
  // Holds back OnGoldChange while the gold is taken. Otherwise the lower total could be saved on
  // its own before the unlock, and a crash between the two would lose the gold.
  buying_ = true;
  const bool paid = _gold->Remove(cost);
  buying_ = false;
  if (!paid) return false;
  _isPlaneUnlocked[static_cast<std::size_t>(id)] = true;
  // The amount is read after the payment: 1000 gold and a cost of 300 save 700 together with the
  // unlock.
  PlayerPrefsHelper::SavePurchase(id, _gold->Amount());
  return true;
}

// Mission and star are checked separately because a bad pair can still give a valid index: mission
// 2, star 3 would give 9, which is mission 3, star 0. The result -1 tells callers to stop, and
// `operation` names the caller in the log.
int GameProgress::starIndexChecked(int missionID, int starID, const char* operation) const {
  if (missionID < 0 || missionID >= _missions || starID < 0 || starID >= _starsPerMission) {
    Log::error(fmt::format("GameProgress.{}: mission {} star {} does not exist", operation, missionID, starID));
    return -1;
  }
  return GetStarIndex(missionID, starID);
}

bool GameProgress::IsStarUnlocked(int missionID, int starID) {
  Init();
  int i = starIndexChecked(missionID, starID, "IsStarUnlocked");
  return i >= 0 && _stars[static_cast<std::size_t>(i)];
}

void GameProgress::UnlockStar(int missionID, int starID) {
  Init();
  int i = starIndexChecked(missionID, starID, "UnlockStar");
  if (i < 0) return;
  _stars[static_cast<std::size_t>(i)] = true;
  PlayerPrefsHelper::SaveStar(missionID, starID);
}

bool GameProgress::GetSocialMediaLike() {
  Init();
  return _socialMediaLike;
}

void GameProgress::SetSocialMediaLike() {
  Init();
  _socialMediaLike = true;
  PlayerPrefsHelper::SaveSocialMediaLike();
}

bool GameProgress::IsGameRated() {
  Init();
  return _gameRated;
}

void GameProgress::SaveGameRating() {
  Init();
  _gameRated = true;
  PlayerPrefsHelper::SaveGameRating();
}

// Init has to come first because it adds the stored gold to the total. Run after SetGold, it would
// count the gold twice, turning 500 into 1000.
void GameProgress::RestoreData() {
  Init();
  PlayerPrefsHelper::RestoreData();
  if (_gold) _gold->SetGold(PlayerPrefsHelper::GetGold());
}

// Does not call Init: the subscription is made inside Init, after the stored gold is loaded.
void GameProgress::OnGoldChange(std::int32_t amount) {
  if (!buying_) PlayerPrefsHelper::SaveGold(amount);
}

WH_REGISTER_COMPONENT(GameProgress, [](auto& t) {
  t.field("_gold", &GameProgress::_gold);
  t.field("_isPlaneUnlocked", &GameProgress::_isPlaneUnlocked);
  t.op("Init", &GameProgress::Init);
  t.op("UnlockPlane", &GameProgress::UnlockPlane);
  t.op("SetSocialMediaLike", &GameProgress::SetSocialMediaLike);
  t.op("SaveGameRating", &GameProgress::SaveGameRating);
  t.op("RestoreData", &GameProgress::RestoreData);
});

}  // namespace wh
