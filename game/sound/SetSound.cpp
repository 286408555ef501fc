/*
 * Carries the stored volumes and mute flags to the audio sources and the flight system. `SetSound`
 * keeps following changes by comparing a version number each frame. The other two components read
 * the settings once at start, so a later change doesn't reach their sources from here.
 */
#include "game/sound/SetSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/services/KeyValueStore.h"
#include "flight/aircraft/FlightSystem.h"
#include "game/save/PlayerPrefsHelper.h"
#include "game/sound/SoundChannel.h"

namespace wh {

void SetSound::update() {
  // `seen_` is still 0 on the first update, so the first-launch defaults are written before the
  // volumes are read below. The first-start flag keeps later launches from overwriting the
  // player's own choice.
  if (seen_ == 0) {
    KeyValueStore& kv = KeyValueStore::shared();
    if (kv.getInt(PlayerPrefsHelper::kFirstStartKey, 0) == 0) {
      SoundSettings::setVolume(SoundChannel::Sound, kFirstVolume);
      SoundSettings::setVolume(SoundChannel::Music, kFirstVolume);
      kv.setInt(PlayerPrefsHelper::kFirstStartKey, 1);
      SoundSettings::flush();
    }
  }
  if (seen_ == SoundSettings::version()) return;
  seen_ = SoundSettings::version();
  if (Sound) Sound->volume = SoundSettings::volume(SoundChannel::Sound, 0.0f);
  if (Music) Music->volume = SoundSettings::volume(SoundChannel::Music, 0.0f);
  FlightSystem::of(*engine()).globalVolume = SoundSettings::effective(SoundChannel::Sound);
}

void SetSoundAirPlane::start() {
  Sounds = node()->getComponentsInChildren<AudioSource>(true);
  const float effects = SoundSettings::volume(SoundChannel::Sound, 0.0f);
  // Scaling keeps the ratio between sources: at effects volume 0.5, 0.8 and 0.4 become 0.4 and
  // 0.2. Running it again would scale the already reduced values, so it belongs in `start`.
  for (AudioSource* s : Sounds) s->volume *= effects;
}

void AudioInitializer::start() {
  AudioSource* source = node()->getComponent<AudioSource>();
  if (!source) return;
  const SoundChannel c = _isMusic ? SoundChannel::Music : SoundChannel::Sound;
  // Mute and volume are set separately, so a muted source still holds its proper level for when it
  // is unmuted.
  source->mute = SoundSettings::muted(c);
  source->volume = SoundSettings::volume(c, 0.0f);
}

WH_REGISTER_COMPONENT(SetSound, [](auto& t) {
  t.field("Sound", &SetSound::Sound);
  t.field("Music", &SetSound::Music);
  t.field("SoundPlanes", &SetSound::SoundPlanes);
});
WH_REGISTER_COMPONENT(SetSoundAirPlane, [](auto&) {});
WH_REGISTER_COMPONENT(AudioInitializer, [](auto& t) { t.field("_isMusic", &AudioInitializer::_isMusic); });

}  // namespace wh
