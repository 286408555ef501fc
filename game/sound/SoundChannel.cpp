/*
 * Maps sources and sliders to a sound channel by exact node name and keeps each channel's volume
 * and mute flag in the shared key-value store. Getters read the store on each call; setters write
 * it and then raise one counter shared by both channels, so a reader compares version() with the
 * number it last saw and reloads when they differ.
 */
#include "game/sound/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/services/KeyValueStore.h"
#include "game/save/PlayerPrefsHelper.h"

namespace wh {
namespace {
// Starts at 1 so that a reader whose remembered version is 0, such as SoundManager, loads the
// settings on its first check.
std::uint64_t g_version = 1;
KeyValueStore& prefs() { return KeyValueStore::shared(); }
}  // namespace

std::optional<SoundChannel> SoundSettings::ofSource(const Node* n) {
  if (!n) return std::nullopt;
  if (n->name() == "Sound") return SoundChannel::Sound;
  if (n->name() == "Music") return SoundChannel::Music;
  return std::nullopt;
}

std::optional<SoundChannel> SoundSettings::ofSlider(const Node* n) {
  if (!n) return std::nullopt;
  if (n->name() == "Sound slider") return SoundChannel::Sound;
  if (n->name() == "Music slider") return SoundChannel::Music;
  return std::nullopt;
}

const char* SoundSettings::volumeKey(SoundChannel c) {
  return c == SoundChannel::Sound ? PlayerPrefsHelper::_soundVolumeTag : PlayerPrefsHelper::_musicVolumeTag;
}
const char* SoundSettings::muteKey(SoundChannel c) {
  return c == SoundChannel::Sound ? PlayerPrefsHelper::_soundMuteTag : PlayerPrefsHelper::_musicMuteTag;
}

float SoundSettings::volume(SoundChannel c, float absent) {
  KeyValueStore& kv = prefs();
  if (!kv.hasKey(volumeKey(c))) return absent;
  const float v = kv.getFloat(volumeKey(c), absent);
  // A stored 1.4 comes back as 1, while NaN or infinity counts as never set and gives `absent`.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : absent;
}

bool SoundSettings::muted(SoundChannel c) { return prefs().getInt(muteKey(c), 0) != 0; }

float SoundSettings::effective(SoundChannel c) { return muted(c) ? 0.0f : volume(c, 0.0f); }

void SoundSettings::setVolume(SoundChannel c, float volume) {
  prefs().setFloat(volumeKey(c), std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f);
  ++g_version;
}

void SoundSettings::setMuted(SoundChannel c, bool muted) {
  prefs().setInt(muteKey(c), muted ? 1 : 0);
  // The store is shared, so this also commits volumes that setVolume has left pending.
  prefs().flush();
  ++g_version;
}

void SoundSettings::flush() { prefs().flush(); }
std::uint64_t SoundSettings::version() { return g_version; }

}  // namespace wh
