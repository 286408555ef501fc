#pragma once
// GSParagliderAux: the pilot body of a paraglider, hanging below the wing and
// swinging out with the controls. Every fixed step, with g = world down in
// the own node's axes times `moveableExtrusion` (per axis) and h = |(g.x, g.z)|:
//   control offset o = ((ailerons − 0.5) × 6, (o.x² + o.z²) × 0.2, −(elevator − 0.5) × 4)
//   body position = own.local-to-world(start position)
//                 + own.local-to-world direction of ((g.x, g.y + h² × 0.4, g.z) + o)
// (world units), so the body rises slightly as it swings. The offset is
// logged when it changes (with the aircraft's globalDebugNodes), never per step.
// The body keeps its rotation.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wh {

class GAircraft;

class GSParagliderAux : public Component {
 public:
  Node* moveableMassBody = nullptr;
  Vec3 moveableExtrusion{1};

  Vec3 controlOffset{0};  ///< world units, o of the last step

  void start() override;
  void fixedUpdate() override;

 private:
  GAircraft* aircraft_ = nullptr;
  Vec3 startLocal_{0};  ///< the body's start position in the own node's space
  bool logged_ = false;
};

}  // namespace wh
