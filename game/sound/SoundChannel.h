#pragma once
// The two sound channels and their stored settings. Effects ("Sound", muted
// by "SoundBool") and music ("Music", muted by "MusicBool"); an audio source
// belongs to a channel by its node name ("Sound" / "Music"), a slider by its
// node name ("Sound slider" / "Music slider"). Volumes are 0..1 floats, mute
// flags 0/1 integers, in the key-value store.
//
// Every write raises `version()`, so readers that apply the settings every
// frame (SetSound) go to the store only after a change.
#include <cstdint>
#include <optional>
#include <string_view>

namespace wh {

class Node;

enum class SoundChannel { Sound, Music };

struct SoundSettings {
  static std::optional<SoundChannel> ofSource(const Node* sourceNode);
  static std::optional<SoundChannel> ofSlider(const Node* sliderNode);
  static const char* volumeKey(SoundChannel c);
  static const char* muteKey(SoundChannel c);

  /// The stored volume, or `absent` when the key was never written.
  static float volume(SoundChannel c, float absent);
  static bool muted(SoundChannel c);
  /// What the channel's sounds play at: the volume (0 when never set), 0 while muted.
  static float effective(SoundChannel c);
  /// Writes without committing (a slider being dragged); flush() commits.
  static void setVolume(SoundChannel c, float volume);
  /// Writes and commits: a mute click survives a crash right after it.
  static void setMuted(SoundChannel c, bool muted);
  /// Commits the writes so far.
  static void flush();
  /// Grows with every write through this class.
  static std::uint64_t version();
};

}  // namespace wh
