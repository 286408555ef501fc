/*
 * Gives the free-gold claims a fresh count when the clock hour changes. update gathers real time
 * and calls Check after each interval, and Check compares the stored hour with the present one,
 * clears the shared count if they differ, and stores the new hour.
 */
#include "ads/video/RewardedVideoTimer.h"

#include "ads/video/RewardedVideoButton.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/FileTime.h"
#include "engine/services/KeyValueStore.h"
#include "game/save/PlayerPrefsHelper.h"

namespace wh {

int RewardedVideoTimer::CurrentHour() {
  const std::int64_t seconds = FileTime::toUnixSeconds(FileTime::now());
  // The remainder is negative for times before 1970: -3600 s gives hour -1, which becomes 23.
  const std::int64_t hour = (seconds / 3600) % 24;
  return static_cast<int>(hour < 0 ? hour + 24 : hour);
}

void RewardedVideoTimer::awake() {
  if (node()) node()->root()->dontDestroyOnLoad();
  _lastCurrentHour = KeyValueStore::shared().getInt(PlayerPrefsHelper::kCheckTimeHourKey, 0);
}

void RewardedVideoTimer::update() {
  // Real time: the claim limit runs while the game is paused too.
  counter += engine()->time().unscaledDeltaTime;
  if (counter <= _checkTimeAfterSeconds) return;
  counter = 0.0f;
  Check();
}

void RewardedVideoTimer::Check() {
  KeyValueStore& store = KeyValueStore::shared();
  const int now = CurrentHour();
  // Compared with the stored hour, not with `_lastCurrentHour`, so the first look after a launch
  // also notices an hour that changed while the game was closed.
  if (store.getInt(PlayerPrefsHelper::kCheckTimeHourKey, 0) != now) RewardedVideoButton::CLAIMED = 0;
  store.setInt(PlayerPrefsHelper::kCheckTimeHourKey, now);
  store.flush();
  _lastCurrentHour = now;
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(RewardedVideoTimer, [](auto& t) {
  t.field("_checkTimeAfterSeconds", &RewardedVideoTimer::_checkTimeAfterSeconds);
})
