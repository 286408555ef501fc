#pragma once
// StallWarning: the in-flight stall warning, on the HUD's stall light. While
// the player's wing is stalling (GAircraft::stall, the stalled share of the
// analysed faces, at or above `onShare`) in flight (speed above `minSpeed`, so
// a parked aircraft with no airflow does not warn) the light is shown and
// `horn` (an AudioSource with the stall sound, looping) plays; the warning
// ends when the share falls below `offShare`, so a share that hovers at the
// threshold does not make the horn stutter.
//
// `aircraft` unset: the GAircraft on the node tagged "Player", looked for
// every frame until found. `light` unset: the node's first child.
#include "engine/core/Component.h"

namespace wh {

class AudioSource;
class GAircraft;
class Node;

class StallWarning : public Component {
 public:
  GAircraft* aircraft = nullptr;
  Node* light = nullptr;        ///< shown while warning
  AudioSource* horn = nullptr;  ///< the stall sound; unset: the AudioSource on the same node
  float onShare = 0.25f;        ///< stalled share 0..1 that starts the warning
  float offShare = 0.1f;        ///< stalled share 0..1 below which it ends
  float minSpeed = 8.0f;        ///< m/s, below this no warning

  bool isWarning() const { return warning_; }

  void start() override;
  void update() override;
  void onDisable() override;

 private:
  void setWarning(bool on);
  bool warning_ = false;
};

}  // namespace wh
