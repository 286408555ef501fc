#pragma once
// Applying the stored sound settings when a scene starts.
//
// SetSound (once per scene): on a first launch ("FirstStart" absent) writes
// "Sound" = "Music" = 0.5 and "FirstStart" = 1; then keeps `Sound` at the
// stored effects volume and `Music` at the music volume, reading the store
// again only after a settings change (SoundSettings::version), so a slider
// reaches these sources within a frame without a store read every frame.
//
// SetSoundAirPlane (aircraft): at start multiplies the volume of every audio
// source below its node by the effects volume (0 when never set), so the
// aircraft's sounds keep their designed balance.
//
// AudioInitializer (on a source): at start mutes it when its channel's mute
// flag is set and sets its volume to the channel's volume (0 when never set).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace wh {

class AudioSource;

class SetSound : public Component {
 public:
  static constexpr float kFirstVolume = 0.5f;  ///< both volumes on a first launch
  AudioSource* Sound = nullptr;
  AudioSource* Music = nullptr;
  std::vector<AudioSource*> SoundPlanes;  ///< kept for scene files; not read

  void update() override;

 private:
  std::uint64_t seen_ = 0;
};

class SetSoundAirPlane : public Component {
 public:
  std::vector<AudioSource*> Sounds;  ///< filled at start

  void start() override;
};

class AudioInitializer : public Component {
 public:
  bool _isMusic = false;

  void start() override;
};

}  // namespace wh
