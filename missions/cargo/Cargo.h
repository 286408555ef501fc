#pragma once
// Cargo: a load that hangs under the aircraft on a FixedJoint and falls as a
// heavy body when dropped. Its node carries a Rigidbody, a collider that
// starts disabled and the joint (DropCargoMissionSetup hooks it to the
// player aircraft).
//
// Drop(): the joint's break force goes to 0, so the next physics step breaks
// it; the body gets 1 m/s downwards and a mass of 1000 kg. The collider comes
// on 0.2 s later, once the load is clear of the aircraft; 10 s after that a
// load still in the world is reported missed (reportMissedLoad). A second
// Drop() while one runs is ignored, and a load drops once per hanging (it
// is hung again by switching it on), so a miss is reported once; a load that
// was delivered (Delivered()) is never reported. Switching the node off ends
// the drop. The timing is kept in plain fields: a drop allocates nothing.
#include "engine/core/Component.h"

namespace wh {

class Cargo : public Component {
 public:
  static constexpr float kDropMass = 1000.0f;      ///< kg once released
  static constexpr float kDropKick = 1.0f;         ///< m/s downwards at release
  static constexpr float kColliderDelay = 0.2f;    ///< s after the drop
  static constexpr float kMissReportDelay = 10.0f; ///< s after the collider comes on

  void Drop();
  /// A target took the load but left it in the world: no miss report for it.
  void Delivered() { dropping_ = false; }
  /// Released and not yet delivered, reported or switched off.
  bool Dropping() const { return dropping_; }
  bool Released() const { return released_; }
  /// Hanging on its joint, ready to drop.
  bool Hanging() const;

  void onEnable() override { released_ = false; }
  void update() override;
  void onDisable() override;

 private:
  bool released_ = false;
  bool dropping_ = false;
  bool colliderOn_ = false;
  double droppedAt_ = 0;  ///< s of game time
};

}  // namespace wh
