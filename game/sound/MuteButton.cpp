/*
 * Shows the stored mute state on a button and flips it on a click. Both paths find the channel by
 * passing the source's node to `SoundSettings::ofSource`. `OnClick` inverts `_clicked` without
 * reading the store again, so `onEnable` must have set it from `apply` first.
 */
#include "game/sound/MuteButton.h"

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "game/sound/SoundChannel.h"

namespace wh {
namespace {
void show(Node* n, bool on) {
  if (n && n->activeSelf() != on) n->setActive(on);
}
}  // namespace

// Works only towards the muted state: on false, image, source and node stay as they were. False
// covers a missing source, a node with no channel and an unmuted channel alike.
bool MuteLoad::apply() {
  const auto channel = _audioSouce ? SoundSettings::ofSource(_audioSouce->node()) : std::nullopt;
  if (!channel || !SoundSettings::muted(*channel)) return false;
  show(_muteImage, true);
  if (*channel == SoundChannel::Music) _audioSouce->mute = true;
  else show(_audioSouceObject, false);
  return true;
}

void MuteLoad::start() { apply(); }

void MuteButton::onEnable() { _clicked = apply(); }

void MuteButton::OnClick() {
  _clicked = !_clicked;
  show(_muteImage, _clicked);
  const auto channel = _audioSouce ? SoundSettings::ofSource(_audioSouce->node()) : std::nullopt;
  if (_audioSouce) {
    _audioSouce->mute = _clicked;
    if (channel) SoundSettings::setMuted(*channel, _clicked);
  }
  if (_audioSouceObject) {
    show(_audioSouceObject, !_clicked);
    // An empty `channel` also differs from Sound, so a button with only the effects node still
    // stores the flag. When the channel is Sound, the branch above has already written it.
    if (channel != SoundChannel::Sound) SoundSettings::setMuted(SoundChannel::Sound, _clicked);
    Log::info(fmt::format("MuteButton: {} = {}", SoundSettings::muteKey(SoundChannel::Sound), _clicked ? 1 : 0));
  }
}

WH_REGISTER_COMPONENT(MuteLoad, [](auto& t) {
  t.field("_muteImage", &MuteLoad::_muteImage);
  t.field("_audioSouce", &MuteLoad::_audioSouce);
  t.field("_audioSouceObject", &MuteLoad::_audioSouceObject);
  t.field("_clicked", &MuteLoad::_clicked);
});
WH_REGISTER_COMPONENT(MuteButton, [](auto& t) {
  t.base("MuteLoad");
  t.op("OnClick", &MuteButton::OnClick);
});

}  // namespace wh
