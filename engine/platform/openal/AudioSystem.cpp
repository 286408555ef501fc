/*
 * Keeps OpenAL in step with the scene's AudioSource components. After each frame it places the
 * listener, gives each active source a voice of its own, applies the source's settings and play
 * state to it, and starts one-shots on a small shared pool. Voices whose source was not met in
 * that pass are then deleted. Clips are decoded on first use and cached by name. Without a device
 * the same pass still runs, so sources learn their clip length, but no OpenAL call is made.
 */
#include "engine/platform/openal/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

namespace wh {
namespace {

constexpr int kOneShotVoices = 8;

// OpenAL is right-handed; the world is left-handed: mirror Z.
void alVec(const Vec3& v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// While OpenAL Soft looks for a device, ALSA prints its configuration errors
// straight to stderr and OpenAL Soft logs each backend that fails: on a machine
// without a sound card that is a screen of lines before we can say that we run
// silent. The probe runs with both quiet; ALSA's own handler comes back after
// it, and a log level the user set is kept.
class QuietDeviceProbe {
 public:
  // The log level is set only when the user has none, and setLogLevel_ remembers that so the
  // destructor removes just what was added here.
  QuietDeviceProbe() {
    if (!std::getenv("ALSOFT_LOGLEVEL")) {
      setenv("ALSOFT_LOGLEVEL", "0", 1);
      setLogLevel_ = true;
    }
    // The same library OpenAL Soft loads for its ALSA backend; absent on a
    // machine without ALSA, and then there is nothing to silence.
    alsa_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa_) setHandler_ = reinterpret_cast<SetHandler>(dlsym(alsa_, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(&silent);
  }
  ~QuietDeviceProbe() {
    // The handler is reset before dlclose, while the library that setHandler_ points into is still
    // held.
    if (setHandler_) setHandler_(nullptr);  // null restores ALSA's default handler
    if (alsa_) dlclose(alsa_);
    if (setLogLevel_) unsetenv("ALSOFT_LOGLEVEL");
  }
  QuietDeviceProbe(const QuietDeviceProbe&) = delete;
  QuietDeviceProbe& operator=(const QuietDeviceProbe&) = delete;

 private:
  using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
  using SetHandler = int (*)(Handler);
  static void silent(const char*, int, const char*, int, const char*, ...) {}

  void* alsa_ = nullptr;
  SetHandler setHandler_ = nullptr;
  bool setLogLevel_ = false;
};

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
  // Unset, empty or "0" leaves sound on; any other value, even "no", runs silent.
  const char* off = std::getenv("WINDHOP_NO_AUDIO");
  if (off && *off && std::string(off) != "0") return;
  ALCdevice* dev = nullptr;
  {
    // Lives in its own block so that logging is back to normal as soon as the device has been
    // tried.
    QuietDeviceProbe quiet;
    dev = alcOpenDevice(nullptr);
  }
  if (!dev) {
    Log::info("audio: no sound device; running silent");
    return;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    Log::info("audio: cannot start OpenAL on the sound device; running silent");
    return;
  }
  // Set only once device and context both work, so a non-null device_ means OpenAL can be called;
  // it stays null when running silent.
  device_ = dev;
  context_ = ctx;
  const ALCchar* n = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  deviceName_ = n ? n : "";
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  oneShotVoices_.resize(kOneShotVoices);
  alGenSources(kOneShotVoices, oneShotVoices_.data());
}

// Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached to a
// source. The context is released before it is destroyed, and the device is closed last.
AudioSystem::~AudioSystem() {
  if (!device_) return;
  for (auto& [s, v] : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (unsigned s : oneShotVoices_) alSourceStop(s);
  if (!oneShotVoices_.empty()) alDeleteSources(static_cast<ALsizei>(oneShotVoices_.size()), oneShotVoices_.data());
  for (auto& [name, c] : clips_)
    if (c->buffer) alDeleteBuffers(1, &c->buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// A clip that fails to load is cached too, with ok false, so its file is read and its error logged
// once rather than on each frame that asks for it. The key is the name as given, not the resolved
// path.
AudioSystem::Clip* AudioSystem::loadClip(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    auto c = std::make_unique<Clip>();
    std::string err = loadAudioClip(ContentPaths::resolve(name), c->data);
    if (!err.empty()) {
      Log::error("audio: " + err);
    } else {
      c->ok = true;
      if (device_) {
        alGenBuffers(1, &c->buffer);
        // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, so 176400
        // bytes.
        alBufferData(c->buffer, c->data.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, c->data.samples.data(),
                     static_cast<ALsizei>(c->data.samples.size() * sizeof(std::int16_t)), c->data.sampleRate);
      }
    }
    it = clips_.emplace(name, std::move(c)).first;
  }
  return it->second->ok ? it->second.get() : nullptr;
}

// The pointer leads into the cached Clip, which is held by unique_ptr and so stays put when the
// map grows.
const AudioClipData* AudioSystem::clip(const std::string& name) {
  Clip* c = loadClip(name);
  return c ? &c->data : nullptr;
}

// Counts source voices and one-shots alike; paused ones are left out.
int AudioSystem::playingVoices() const {
  if (!device_) return 0;
  int n = 0;
  auto count = [&](unsigned s) {
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) ++n;
  };
  for (auto& [src, v] : voices_) count(v.source);
  for (unsigned s : oneShotVoices_) count(s);
  return n;
}

void AudioSystem::placeListener() {
  Node* ears = nullptr;
  if (auto* l = engine_.findObjectOfType<AudioListener>(); l && l->isActiveAndEnabled()) ears = l->node();
  // orient holds forward, then up. The defaults equal an unrotated listener: world forward (0, 0,
  // 1) with Z mirrored is (0, 0, -1). They serve when no active listener is found; the master
  // volume applies either way.
  float pos[3] = {0, 0, 0}, orient[6] = {0, 0, -1, 0, 1, 0};
  listenerPosition_ = ears ? ears->position() : Vec3(0, 0, 0);
  if (ears) {
    alVec(listenerPosition_, pos);
    alVec(ears->forward(), orient);
    alVec(ears->up(), orient + 3);
  }
  alListenerfv(AL_POSITION, pos);
  alListenerfv(AL_ORIENTATION, orient);
  alListenerf(AL_GAIN, clamp01(AudioListener::masterVolume));
}

// Volume, pitch and position are taken once, at the start: a one-shot does not follow its source
// afterwards.
void AudioSystem::playOneShot(AudioSource& s, const std::string& clipName) {
  Clip* c = loadClip(clipName);
  if (!c || !device_) return;
  // A free voice, else the first one (the oldest sound is cut).
  unsigned voice = oneShotVoices_.front();
  for (unsigned v : oneShotVoices_) {
    ALint state = 0;
    alGetSourcei(v, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      voice = v;
      break;
    }
  }
  // OpenAL rejects a new buffer on a source that is playing or paused.
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(c->buffer));
  alSourcei(voice, AL_LOOPING, AL_FALSE);
  alSourcef(voice, AL_GAIN, s.mute ? 0.0f : std::max(0.0f, s.volume));
  alSourcef(voice, AL_PITCH, std::max(0.01f, s.pitch));
  bool spatial = s.spatialBlend > 0.5f;
  float pos[3] = {0, 0, 0};
  if (spatial) alVec(s.node()->position(), pos);
  // A flat sound sits at (0, 0, 0) relative to the listener, so distance and direction do not
  // affect it. A blend of exactly 0.5 still counts as flat.
  alSourcei(voice, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
  alSourcefv(voice, AL_POSITION, pos);
  alSourcePlay(voice);
}

// Runs once a frame for each active source and compares what the component wants with what the
// OpenAL source is doing, issuing only the play, pause or stop that closes the gap.
void AudioSystem::syncSource(AudioSource& s, Voice& v) {
  Clip* c = loadClip(s.clip);
  // Done before the device test so that a silent run also knows how long the clip lasts.
  if (c && s.clipLength <= 0) s.clipLength = c->data.length();
  if (!device_) return;
  if (!v.source) alGenSources(1, &v.source);
  // A changed play version or clip name means a new start: the old sound stops and the new buffer
  // is attached, but playback waits for the state checks below.
  if (v.version != s.playVersion() || v.clip != s.clip) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, c ? static_cast<ALint>(c->buffer) : 0);
    v.version = s.playVersion();
    v.clip = s.clip;
    v.waitingToStart = s.isPlaying() || s.isPaused();
  }
  alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  alSourcef(v.source, AL_GAIN, s.mute ? 0.0f : clamp01(s.volume));
  alSourcef(v.source, AL_PITCH, std::clamp(s.pitch, 0.01f, 8.0f));
  bool spatial = s.spatialBlend > 0.5f;
  float pos[3] = {0, 0, 0};
  if (spatial) alVec(s.node()->position(), pos);
  alSourcei(v.source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
  alSourcefv(v.source, AL_POSITION, pos);

  // Read after the possible stop above, so a voice that was just given a new clip no longer
  // reports playing.
  ALint state = 0;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  if (!c) return;
  if (s.isPaused()) {
    if (state == AL_PLAYING) alSourcePause(v.source);
  } else if (s.isPlaying()) {
    // waitingToStart stays set during the delay, so a later frame starts the sound.
    if (s.isDelayed()) return;
    if (state == AL_PAUSED) {
      // Resumes where it was paused, without touching the offset.
      alSourcePlay(v.source);
    } else if (v.waitingToStart) {
      // An offset past the end is an error in OpenAL, so it stops 1 ms short: time 5 in a 2 s clip
      // becomes 1.999. Clearing waitingToStart keeps a finished sound from being started again
      // while the component still says it is playing.
      alSourcef(v.source, AL_SEC_OFFSET, std::clamp(s.time(), 0.0f, std::max(0.0f, c->data.length() - 0.001f)));
      alSourcePlay(v.source);
      v.waitingToStart = false;
    }
  } else if (state == AL_PLAYING || state == AL_PAUSED) {
    alSourceStop(v.source);
  }
}

void AudioSystem::afterFrame() {
  if (device_) placeListener();
  // Marks all voices unseen; the loop below marks those still in use and the last loop removes the
  // rest. Keys of destroyed sources are never dereferenced, only their voices are.
  for (auto& [src, v] : voices_) v.seen = false;
  engine_.findObjectsOfType(sources_);
  for (AudioSource* s : sources_) {
    if (!s->isActiveAndEnabled()) continue;
    Voice& v = voices_[s];
    v.seen = true;
    syncSource(*s, v);
    std::string last;
    int shots = s->takeOneShots(&last);
    // At most one shot per source and frame: three requests in one frame play the last clip once.
    for (int i = 0; i < std::min(shots, 1); ++i) playOneShot(*s, last);
  }
  // Sources that went away (destroyed, disabled, their node switched off) fall silent.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    if (device_ && it->second.source) {
      alSourceStop(it->second.source);
      alDeleteSources(1, &it->second.source);
    }
    it = voices_.erase(it);
  }
}

}  // namespace wh
