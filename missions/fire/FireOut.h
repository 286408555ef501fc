#pragma once
// FireOut: what a fire leaves when it goes out. It sits on a node beside the
// fire (not under it: the fire's node switches off when water hits it) and
// watches `_fire`; when that node goes out it switches its own children on
// (a charred patch, a cloud of steam whose ParticleEmitters puff for
// `_steamTime` seconds and then stop, so the cloud thins and drifts off).
// A fire already out when the mission starts leaves its children off.
#include "engine/core/Component.h"

namespace wh {

class Node;

class FireOut : public Component {
 public:
  Node* _fire = nullptr;
  float _steamTime = 6.0f;  ///< s of steam after the fire goes out

  void start() override;
  void update() override;
  bool Out() const { return out_; }

 private:
  void showChildren(bool shown);
  bool watching_ = false;  ///< the fire was burning when last seen
  bool out_ = false;
  bool steamed_ = false;   ///< the steam has stopped
  double outAt_ = 0;       ///< s of game time
};

}  // namespace wh
