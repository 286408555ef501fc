#pragma once
// Plays the engine's AudioSource components through OpenAL Soft. Each frame
// (afterFrame) it follows their state: play / stop / pause (restarting the
// voice whenever playVersion moves on), loop, pitch, volume × master volume,
// mute, delayed play (silent until the delay has run out), one-shots (on a
// small pool of extra voices) and, for spatialBlend > 0.5, the node's position.
// The listener sits on the active AudioListener's node (the camera's node carries
// one), else at the origin looking along +Z.
//
// Clips are loaded once per name (content-relative, WAV or Ogg Vorbis); a
// source whose clipLength is 0 gets the clip's length, so its own clock
// stops a non-looping sound at the right time.
//
// Without a device (CI, servers, WINDHOP_NO_AUDIO=1) it runs silent: clips are
// still read for their lengths and one-shots drained, so the sources' state is
// the same as with sound.
#include "engine/platform/openal/AudioClipData.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace wh {

class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  void afterFrame() override;
  int order() const override { return 100; }

  bool hasDevice() const { return device_ != nullptr; }
  const std::string& deviceName() const { return deviceName_; }
  /// Voices currently sounding (sources and one-shots); 0 when silent.
  int playingVoices() const;
  /// World position (m) the listener was placed at in the last frame; stays at
  /// the origin when silent.
  const Vec3& listenerPosition() const { return listenerPosition_; }
  /// The decoded clip for a content-relative name, or null if it cannot be read.
  const AudioClipData* clip(const std::string& name);

 private:
  struct Clip {
    AudioClipData data;
    unsigned buffer = 0;
    bool ok = false;
  };
  struct Voice {
    unsigned source = 0;
    unsigned version = ~0u;
    std::string clip;
    bool waitingToStart = false;
    bool seen = false;
  };
  Clip* loadClip(const std::string& name);
  void syncSource(AudioSource& s, Voice& v);
  void placeListener();
  void playOneShot(AudioSource& s, const std::string& clipName);

  Engine& engine_;
  void* device_ = nullptr;
  void* context_ = nullptr;
  std::string deviceName_;
  std::unordered_map<std::string, std::unique_ptr<Clip>> clips_;
  std::unordered_map<AudioSource*, Voice> voices_;
  std::vector<AudioSource*> sources_;  ///< this frame's, reused
  std::vector<unsigned> oneShotVoices_;
  std::unordered_set<std::string> reported_;
  Vec3 listenerPosition_{0, 0, 0};
};

}  // namespace wh
