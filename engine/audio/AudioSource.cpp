#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

float AudioListener::masterVolume = 1.0f;

void AudioSource::awake() {
  if (playOnAwake) play();
}

void AudioSource::play() {
  playing_ = true;
  paused_ = false;
  time_ = 0;
  delay_ = 0;
  ++version_;
}

void AudioSource::playDelayed(float delay) {
  play();
  delay_ = delay > 0 ? delay : 0;
}

void AudioSource::playOneShot(const std::string& clipName, float) {
  ++oneShots_;
  lastOneShot_ = clipName;
}

int AudioSource::takeOneShots(std::string* lastClip) {
  int n = oneShots_;
  oneShots_ = 0;
  if (lastClip) *lastClip = lastOneShot_;
  return n;
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
  ++version_;
}

void AudioSource::pause() { paused_ = true; }
void AudioSource::unPause() { paused_ = false; }

void AudioSource::update() {
  if (!playing_ || paused_) return;
  Engine* e = engine();
  float dt = e ? e->time().unscaledDeltaTime : 0.0f;
  if (delay_ > 0) {
    delay_ -= dt;
    return;
  }
  time_ += dt * pitch;
  if (clipLength > 0 && time_ >= clipLength) {
    if (loop) {
      while (time_ >= clipLength) time_ -= clipLength;
    } else {
      playing_ = false;
      time_ = 0;
    }
  }
}

}  // namespace wh

using namespace wh;

WH_REGISTER_COMPONENT(AudioSource, [](auto& t) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("mute", &AudioSource::mute);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("spatialBlend", &AudioSource::spatialBlend);
  t.field("clipLength", &AudioSource::clipLength);
  t.op("Play", &AudioSource::play);
  t.op("Stop", &AudioSource::stop);
})
WH_REGISTER_COMPONENT(AudioListener, [](auto&) {})
