#pragma once
// GSCameraParticleAux: keeps a particle effect (rain, snow, dust) around the
// camera. Every fixed step the camera's motion is filtered,
//   deltaFiltered = deltaFiltered × 0.9 + (camera − followCameraLastPosition) × 0.1,
// with the camera's height cut to maxHeight, that position is remembered, and the
// own node goes to that position + deltaFiltered × 30, so the effect runs
// ahead of the camera along its motion (30 steps' worth of it).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wh {

class GSCameraParticleAux : public Component {
 public:
  Node* followCamera = nullptr;        ///< the main camera's node when not set
  float maxHeight = 2500;              ///< world units; the effect stays below it
  float followCameraMoveVector = 10;   ///< kept for scene files; not used
  Vec3 followCameraLastPosition{0};    ///< world units
  Vec3 deltaFiltered{0};               ///< world units per step

  static constexpr float kLead = 30;   ///< steps of filtered motion ahead of the camera

  void start() override;
  void fixedUpdate() override;
};

}  // namespace wh
