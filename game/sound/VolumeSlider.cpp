/*
 * Ties a settings slider to a stored channel volume. Both components load the slider silently at
 * start; VolumeSlider then subscribes to it, and each change goes to the audio source and,
 * uncommitted, to the store. unsaved_ links the two halves: OnValueChanged raises it, and update,
 * onDisable or onDestroy commits once and clears it.
 */
#include "game/sound/VolumeSlider.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "game/sound/SoundChannel.h"

namespace wh {
namespace {
constexpr float kAbsentSliderVolume = 1.0f;

// Sets the slider on `n` to its channel's volume; the channel, if it has one.
std::optional<SoundChannel> loadSlider(Node& n, Slider* slider) {
  const auto channel = SoundSettings::ofSlider(&n);
  // Set without notifying, so that loading a value does not count as a user change and write the
  // default into the store.
  if (channel && slider) slider->setValueWithoutNotify(SoundSettings::volume(*channel, kAbsentSliderVolume));
  return channel;
}
}  // namespace

void VolumeLoad::start() { loadSlider(*node(), node()->getComponent<Slider>()); }

void VolumeSlider::start() {
  slider_ = node()->getComponent<Slider>();
  if (const auto channel = loadSlider(*node(), slider_); channel && _audioSource)
    _audioSource->volume = SoundSettings::volume(*channel, kAbsentSliderVolume);
  if (slider_ && !subscription_) subscription_ = slider_->valueChanged.add([this](float v) { OnValueChanged(v); });
}

void VolumeSlider::OnValueChanged(float volume) {
  if (!_audioSource) return;
  _audioSource->volume = volume;
  // The key follows the source's node name, not the slider's; with a source named for neither
  // channel the volume is applied but not stored.
  if (const auto channel = SoundSettings::ofSource(_audioSource->node())) {
    SoundSettings::setVolume(*channel, volume);
    unsaved_ = true;
  }
}

// A drag ends when no mouse button or finger is down any more.
void VolumeSlider::update() {
  if (!unsaved_) return;
  const Input& in = engine()->input();
  if (in.getMouseButton(0) || in.touchCount() > 0) return;
  commit();
}

void VolumeSlider::commit() {
  if (!unsaved_) return;
  unsaved_ = false;
  SoundSettings::flush();
}

// A disabled component gets no update(), so a drag still open is committed here.
void VolumeSlider::onDisable() { commit(); }

void VolumeSlider::onDestroy() {
  commit();
  // The handler captures this, so it must not outlive the component.
  if (slider_ && subscription_) slider_->valueChanged.remove(subscription_);
  subscription_ = 0;
}

WH_REGISTER_COMPONENT(VolumeLoad, [](auto& t) { t.field("_audioSource", &VolumeLoad::_audioSource); });
WH_REGISTER_COMPONENT(VolumeSlider, [](auto& t) {
  t.field("_audioSource", &VolumeSlider::_audioSource);
  t.op("OnValueChanged", &VolumeSlider::OnValueChanged);
});

}  // namespace wh
