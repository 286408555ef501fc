#pragma once
// The small pieces around a cargo mission.
//
// DropCargoMissionSetup: one second into the mission, hangs `_cargo` (an
// inactive Cargo node) under the player aircraft and switches it on. The
// cargo node's own position in the scene is its place in the aircraft's
// frame (m), e.g. [0, -1.3, 0] under the fuselage; its FixedJoint is connected
// to the aircraft's body before it comes on, so it holds that pose.
//
// DropDisable: in missions or aircraft without a drop, switches the HUD's
// "DropButton" node off when it starts.
//
// CargoDissapear: a marker that vanishes when the aircraft touches it.
//
// AutoDestroyer: gives any object the miss report of a dropped load: 10 s of
// game time after it is switched on, the miss receiver is told once; switching
// it off first cancels that.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wh {

class Node;

class DropCargoMissionSetup : public Component {
 public:
  static constexpr float kDelay = 1.0f;  ///< s into the mission
  Node* _cargo = nullptr;

  /// Hangs the cargo under the player now (the delayed step; tests call it too).
  void HangCargo();
  void start() override;

 private:
  Vec3 hangPoint_{0};  ///< m in the aircraft's frame, read from the cargo node at start
  bool hung_ = false;
};

class DropDisable : public Component {
 public:
  static constexpr const char* kDropButtonName = "DropButton";
  void start() override;
};

class CargoDissapear : public Component {
 public:
  void onTriggerEnter(Collider& other) override;
};

class AutoDestroyer : public Component {
 public:
  static constexpr float _time = 10.0f;  ///< s of game time

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  bool armed_ = false;
  double enabledAt_ = 0;  ///< s of game time
};

}  // namespace wh
