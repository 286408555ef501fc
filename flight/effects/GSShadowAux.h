#pragma once
// GSShadowAux: a blob shadow cast along the sun node's forward axis onto
// whatever lies below (`searchShadowProjectsOverLayerMask`). Every fixed step
// a ray from own position + sun forward × searchShadowDistanceMin finds the
// ground; the container sits just above the hit (0.1 world units), turned
// like the own node, and the shadow's strength b falls off with the hit
// distance d (world units):
//   d < mid: (d − min) / (mid − min);  d < max: (max − d) / (max − mid);  else 0.
// With searchShadowProCompat it also fades out within 130..145 units of the
// main camera. The shadow's material value `_Alfa` = 1 − b × searchShadowAlpha
// (`shadowAlfa`); the renderer draws it with opacity 1 − _Alfa. No hit or b ≤ 0 hides it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace wh {

class Renderer;

class GSShadowAux : public Component {
 public:
  int searchShadowProjectsOverLayerMask = -24;  ///< every layer except 0, 1, 2 and 4
  std::string searchShadowLightDirectionObjectName = "Sunlight";
  std::string searchShadowContainerObjectName = "ShadowContainer";
  std::string searchShadowChildObjectName = "Shadow";
  float searchShadowAlpha = 0.2f;
  float searchShadowSize = 10.0f;   ///< world units
  float searchShadowSizeY = 0.33f;  ///< share of the size upwards
  float searchShadowDistanceMin = 25.0f;    ///< world units
  float searchShadowDistanceMid = 125.0f;   ///< world units, full strength
  float searchShadowDistanceMax = 1025.0f;  ///< world units, gone
  bool searchShadowProCompat = false;
  float searchShadowDistanceMinFromCamera = 130.0f;           ///< world units
  float searchShadowDistanceMinFromCameraTransition = 15.0f;  ///< world units

  Node* sun = nullptr;
  Node* container = nullptr;
  Node* shadow = nullptr;
  float shadowAlfa = 1.0f;  ///< the material value `_Alfa` of the last step

  /// Strength for a hit at distance d (world units), before the camera rule.
  float strength(float d) const;

  void start() override;
  void fixedUpdate() override;

 private:
  Vec3 shadowScale_{1};
  Renderer* renderer_ = nullptr;
};

}  // namespace wh
