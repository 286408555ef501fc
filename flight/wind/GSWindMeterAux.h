#pragma once
// GSWindMeterAux: a windsock. It finds three nodes by name (below its own node
// first, then anywhere in the scene): a pivot turned to face along the wind, a
// scaler stretched by the flutter, and the sock node tilted by it. Every
// rendered frame it filters the negative wind at its position and shows it:
//   vangle (deg) = pangle1^(−10/s)(sin(2t)·10 + 80) + pangle2^(−10/s)·6·sin(10t)
//                + pangle3^(−10/s)·3·sin(100t), s = |filtered wind| in m/s,
// so a strong wind flutters fully and a calm one lets the sock hang (vangle → 0).
// Scaler local scale (1, 1, sin(vangle) + vscale); sock local Euler angles
// (cos(vangle)·55 − 5, 0, 0); pivot: looking along the wind, or Euler (0, 90, 0) in a calm.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace wh {

class Node;

class GSWindMeterAux : public Component {
 public:
  std::string searchPivotObjectName = "WindMeterPivot";
  std::string searchScalerObjectName = "WindMeterScaler";
  std::string searchNodeObjectName = "WindMeterNode";
  Node* pivotObject = nullptr;   ///< found at start
  Node* scalerObject = nullptr;  ///< found at start
  Node* nodeObject = nullptr;    ///< found at start
  float pangle1 = 1.3f;  ///< base of the slow flutter's wind factor
  float pangle2 = 2.3f;  ///< base of the middle flutter's wind factor
  float pangle3 = 3.3f;  ///< base of the fast flutter's wind factor
  float vangle = 30.0f;  ///< deg, flutter angle (recomputed every frame)
  float vscale = 0.0f;   ///< added to the scaler's stretch
  float globalSimulationScale = 1.0f;  ///< world units per metre
  Vec3 neg_windspeed_filtered{0};      ///< m/s, filtered negative wind
  float neg_windspeed_filter = 0.01f;  ///< weight per frame
  float t = 0.0f;                      ///< s, own clock (advanced by the fixed step length per frame)
  Vec3 lastScale{1};                   ///< scaler scale last applied
  Vec3 lastAngles{0};                  ///< sock Euler angles last applied
  Quat lastPivotRotation{1, 0, 0, 0};  ///< pivot rotation last applied

  void start() override;
  void update() override;
};

}  // namespace wh
