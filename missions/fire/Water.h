#pragma once
// Water drops of a fire-fighting aircraft.
//
// WaterGun (on a node under the aircraft where the water leaves it): keeps a
// pool of copies of `_water`, made when it starts, so a drop allocates
// nothing; DropWater() switches the next free one on at the gun's pose. With
// every fire out (the scene's WaterIndicator at 0) it drops nothing.
// With a tank (`_capacity` > 0) it drops only what the tank holds, one
// drop's worth a time, and a skim over a ScoopWaypoint fills it again
// (Fill()); without one (the default) the water never runs out.
//
// Water (on the drop template: a rigid body and a collider that starts
// disabled): switched on, it gets 10 m/s downwards; its collider comes on 1 s
// later (clear of the aircraft and of a fire right under the gun), and 10 s
// after that it goes back to the pool. A fire's CargoTrigger that it enters
// switches it off at once. A drop that misses is not reported.
#include "engine/core/Component.h"

#include <vector>

namespace wh {

class Node;

class Water : public Component {
 public:
  static constexpr float kDropSpeed = 10.0f;     ///< m/s downwards at release
  static constexpr float kColliderDelay = 1.0f;  ///< s
  static constexpr float kLifetime = 11.0f;      ///< s from the release

  void onEnable() override;
  void update() override;

 private:
  double releasedAt_ = 0;  ///< s of game time
  bool colliderOn_ = false;
};

class WaterGun : public Component {
 public:
  static constexpr int kPoolSize = 12;  ///< drops that can be in the air at once (11 s each, 1 s apart)
  Node* _water = nullptr;               ///< template of one drop
  int _capacity = 0;                    ///< drops a full tank holds; 0: no tank, no end of water
  int _loaded = 0;                      ///< drops in the tank now

  void DropWater();
  void Fill() { _loaded = _capacity; }
  /// The pool of drops (active ones are falling or lying about).
  const std::vector<Node*>& Drops() const { return pool_; }
  /// Has a tank and it is empty: nothing to drop until a scoop fills it.
  bool Empty() const { return _capacity > 0 && _loaded <= 0; }
  void start() override;
  void onDestroy() override;

 private:
  std::vector<Node*> pool_;
};

}  // namespace wh
