#pragma once
// The volume sliders of the settings screen (a Slider on the same node, named
// "Sound slider" or "Music slider").
//
// VolumeLoad, at start: sets its slider to its channel's stored volume (1
// when never set). VolumeSlider does the same and also sets its audio source
// to that volume, then follows the slider: OnValueChanged sets the source and
// writes the channel's key of the source's node ("Sound" or "Music"). The
// writes of a drag are committed once, when the pointer is let go (or the
// screen closes), so a crash keeps the last volume without a disk write per
// drag step. A slider or source named for neither channel is left alone.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace wh {

class AudioSource;
class Slider;

class VolumeLoad : public Component {
 public:
  AudioSource* _audioSource = nullptr;  ///< kept for scene files; not read

  void start() override;
};

class VolumeSlider : public Component {
 public:
  AudioSource* _audioSource = nullptr;

  void start() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;
  void OnValueChanged(float volume);

 private:
  void commit();
  Slider* slider_ = nullptr;
  Event<float>::Id subscription_ = 0;
  bool unsaved_ = false;
};

}  // namespace wh
