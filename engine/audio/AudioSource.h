#pragma once
// A sound source. The state here (playing, time, volume, pitch) is the truth;
// the window client's OpenAL backend plays what it says, and headless runs keep
// the same state silently, so game logic can be tested without a device.
#include "engine/core/Component.h"

#include <string>

namespace wh {

class AudioSource : public Component {
 public:
  std::string clip;         ///< sound file, content-relative ("sounds/engine_piston.wav")
  float volume = 1;         ///< 0..1
  float pitch = 1;          ///< playback speed factor
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  float spatialBlend = 0;   ///< 0 = flat 2D, 1 = fully positional
  float clipLength = 0;     ///< s; 0 = unknown (set by the backend when it loads the clip)

  void play();
  /// Starts after `delay` seconds of real time.
  void playDelayed(float delay);
  /// Fire-and-forget: plays `clipName` once over whatever this source plays.
  void playOneShot(const std::string& clipName, float volumeScale = 1);
  void stop();
  void pause();
  void unPause();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  /// Playing, but its playDelayed delay has not run out yet (nothing audible).
  bool isDelayed() const { return playing_ && delay_ > 0; }
  float time() const { return time_; }
  /// One-shots started since the last call (the backend drains these).
  int takeOneShots(std::string* lastClip = nullptr);
  /// Grows with every play/stop so a backend can restart its voice.
  unsigned playVersion() const { return version_; }

  void awake() override;
  void update() override;

 private:
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  float delay_ = 0;
  unsigned version_ = 0;
  int oneShots_ = 0;
  std::string lastOneShot_;
};

/// Where the ears are: the sound backend places its listener on this node (the
/// camera's node carries one). Master volume of all sources.
class AudioListener : public Component {
 public:
  static float masterVolume;  ///< 0..1
};

}  // namespace wh
