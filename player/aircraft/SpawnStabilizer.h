#pragma once
// SpawnStabilizer: keeps a freshly spawned aircraft from spinning while it
// settles. When it starts it remembers the rigid body's angular drag and sets
// it to +infinity (the physics layer then stops every rotation outright, with
// finite results); after `_timeToStabilize` seconds of game time it puts the
// remembered drag back and removes itself from the node.
//
// Switched off or destroyed before that, it puts the drag back at once, so an
// aircraft never keeps the infinite drag.
#include "engine/core/Component.h"

namespace wh {

class Rigidbody;

class SpawnStabilizer : public Component {
 public:
  float _timeToStabilize = 1.0f;  ///< s of game time

  void start() override;
  void onDisable() override;
  void onDestroy() override;
  /// True while the infinite drag is applied.
  bool isStabilizing() const { return body_ != nullptr; }

 private:
  Routine stabilize();
  void restore();
  Rigidbody* body_ = nullptr;  ///< set while the drag is replaced
  float savedAngularDrag_ = 0.0f;
};

}  // namespace wh
