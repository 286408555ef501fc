#pragma once
// CameraTouch: on a full-screen touch area over an automatic follow rig
// (`CamTarget`, the FollowCamera that keeps a camera behind the aircraft).
// A finger down switches the rig off; dragging turns the rig's node: each
// fixed step, rotation = rotation · inverse(Euler(pitch, −delta.x, 0)), with
// pitch = −delta.y unless that would tip the rig more than about 60° from
// upright (then 0). `delta` (degrees per step) = the finger's movement in the
// current frame · Δt · `multiplier`: a finger held still stops the turn.
// One second of real time after the finger lifts the rig takes over again;
// a new touch within that second keeps it off.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

#include <cstdint>

namespace wh {

class FollowCamera;

class CameraTouch : public Component, public PointerHandler {
 public:
  FollowCamera* CamTarget = nullptr;  ///< the follow rig
  bool isDragging = false;
  Vec2 delta{0};                      ///< degrees per step
  float multiplier = 10.0f;
  static constexpr float kReenableSeconds = 1.0f;  ///< s of real time
  static constexpr const char* kReenable = "ReenableRig";

  void fixedUpdate() override;
  unsigned pointerEvents() const override;
  void onPointerEvent(const PointerEvent& e) override;

 private:
  std::int64_t deltaFrame_ = -1;  ///< frame whose movement `delta` holds
};

}  // namespace wh
