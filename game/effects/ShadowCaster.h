#pragma once
// ShadowCaster: the player aircraft's shadow on the ground and the water.
// Every frame it moves to `shadowCasterLoc` (the aircraft when not set),
// casts a ray along the light direction (the position of the "LightDirection"
// node, read as a vector) up to `shadowDistance`, at most 100 m, against land and water, and
// puts `shadow` 0.25 m above the hit, its current aircraft's shape turned to
// the aircraft's heading. The shadow is hidden, rather than left at the world
// origin, when the ray meets nothing (past the edge of the world, or a light
// from below), and when the hit lies more than 100 m from the caster: a blob
// that far below is no longer seen, and pulling it in towards the aircraft
// would lift it off the ground.
//
// `aircraft` is the node named "Airplane", or else the active node tagged
// "Player" (the aircraft the plane selector switched on), looked up again
// whenever the one it had is switched off. `shadows` holds one shape per
// aircraft by aircraft number; `curPlane` is GameManager.CurrentPlane at
// start. A number without a shape is reported once and shows no shadow.
#include "engine/core/Component.h"

#include <vector>

namespace wh {

class Node;

class ShadowCaster : public Component {
 public:
  static constexpr float kLift = 0.25f;        ///< m above the hit
  static constexpr float kShowRange = 100.0f;  ///< m from the caster to the farthest shadow shown

  Node* aircraft = nullptr;         ///< the aircraft casting the shadow (see above)
  Node* shadowCasterLoc = nullptr;  ///< whose position the caster takes
  Node* lightDirection = nullptr;   ///< the node named "LightDirection", found at start when not set
  Node* shadow = nullptr;           ///< the shadow node, placed on the hit
  std::vector<Node*> shadows;       ///< one shape per aircraft, by aircraft number
  int shadowDistance = 5000;        ///< m of ray length
  int curPlane = 0;                 ///< the current aircraft number

  /// The current aircraft's shape, or null when it has none.
  Node* currentShape() const;
  /// `aircraft`, looked up again when it is unset or switched off.
  Node* currentAircraft();

  void start() override;
  void update() override;
};

}  // namespace wh
