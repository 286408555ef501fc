/*
 * Pays gold for a watched video and locks the offer for a day after the second claim. The stored
 * stamp decides through CheckAvailability whether the button is shown; a press leads through
 * ChannelAds to OnVideoCompleted, which pays and then counts the claim. `available_` follows the
 * shown state and gates the press. `CLAIMED` is static, so every instance shares one count.
 */
#include "ads/video/RewardedVideoButton.h"

#include "ads/video/ChannelAds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/FileTime.h"
#include "engine/services/KeyValueStore.h"
#include "game/progress/Gold.h"
#include "game/save/PlayerPrefsHelper.h"

#include <charconv>
#include <memory>

namespace wh {

namespace {
// Text that is not wholly a decimal number, the empty one included, reads as 0. That is far more
// than 24 hours ago, so an unreadable stamp shows the button instead of locking it.
std::int64_t storedStamp() {
  const std::string text = KeyValueStore::shared().getString(PlayerPrefsHelper::kFreeCoinsDateKey);
  std::int64_t v = 0;
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, v);
  return (r.ec == std::errc() && r.ptr == end) ? v : 0;
}
}  // namespace

void RewardedVideoButton::start() {
  CheckAvailability();
  invokeRepeating("RewardedVideoButton.check", kCheckSeconds, kCheckSeconds, [this] { CheckAvailability(); });
}

// Null when neither `_button` nor a child exists; setShown then still updates `available_`, so
// presses are gated all the same.
Node* RewardedVideoButton::view() const {
  if (_button) return _button;
  return node() && node()->childCount() > 0 ? node()->child(0) : nullptr;
}

void RewardedVideoButton::setShown(bool shown) {
  available_ = shown;
  if (Node* v = view()) v->setActive(shown);
}

void RewardedVideoButton::CheckAvailability() {
  const std::int64_t stamp = storedStamp();
  // The day is taken from now, not added to the stamp: a damaged huge stamp must not overflow.
  setShown(stamp < FileTime::now() - kLockTicks);
}

void RewardedVideoButton::OnPress() {
  if (!available_) return;
  std::weak_ptr<bool> alive = alive_;
  ChannelAds::ShowRewardedVideo("FreeGold", true, [this, alive](bool watched) {
    if (alive.lock() && watched) OnVideoCompleted();
  });
}

void RewardedVideoButton::OnVideoCompleted() {
  if (!_gold)
    if (Engine* e = engine()) _gold = e->findObjectOfType<Gold>(true);
  if (_gold) _gold->Add(_reward);
  countClaim();
  if (_audioSource && !_coinClip.empty()) _audioSource->playOneShot(_coinClip);
  Log::info("Rewarded video completed and claimed");
}

void RewardedVideoButton::countClaim() {
  CLAIMED += 1;
  if (CLAIMED < 2) return;
  // Hides at once, without waiting for the next periodic look at the stamp written below.
  setShown(false);
  KeyValueStore& store = KeyValueStore::shared();
  store.setString(PlayerPrefsHelper::kFreeCoinsDateKey, std::to_string(FileTime::now()));
  // Flushed right away so that the lock does not depend on a later save.
  store.flush();
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(RewardedVideoButton, [](auto& t) {
  t.field("_reward", &RewardedVideoButton::_reward)
      .field("_gold", &RewardedVideoButton::_gold)
      .field("_audioSource", &RewardedVideoButton::_audioSource)
      .field("_coinClip", &RewardedVideoButton::_coinClip)
      .field("_button", &RewardedVideoButton::_button)
      .op("OnPress", &RewardedVideoButton::OnPress)
      .op("OnVideoCompleted", &RewardedVideoButton::OnVideoCompleted);
})
