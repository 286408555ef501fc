#pragma once
// The mute buttons of the settings screen, one per channel. A music button
// has the music source (`_audioSouce`, node "Music"); an effects button has
// the effects source (node "Sound") and the node holding the effects sources
// (`_audioSouceObject`), which it hides while muted.
//
// MuteLoad at start, and MuteButton whenever it is enabled, show the stored
// state: the mute image, the muted music source, the hidden effects node.
// MuteButton.OnClick flips `_clicked` (pressed = muted) and writes and commits
// the mute flag of its own channel ("SoundBool" for effects, "MusicBool" for
// music), so the choice survives a crash right after the click.
#include "engine/core/Component.h"

namespace wh {

class AudioSource;

class MuteLoad : public Component {
 public:
  Node* _muteImage = nullptr;
  AudioSource* _audioSouce = nullptr;
  Node* _audioSouceObject = nullptr;
  bool _clicked = false;

  void start() override;
  /// Shows the stored state; true when its channel is muted.
  bool apply();
};

class MuteButton : public MuteLoad {
 public:
  void start() override {}
  void onEnable() override;
  void OnClick();
};

}  // namespace wh
