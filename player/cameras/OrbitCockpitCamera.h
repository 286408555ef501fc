#pragma once
// OrbitCockpitCamera: on a cockpit camera (a child of the aircraft). A drag
// looks around: local rotation = the rotation at start · Euler(−b, a, 0),
// a and b the horizontal and vertical drag angles (−179..179, half the
// screen height is the full range). On release the view springs back to the
// start orientation at `_turnSpeed` degrees per second. Drag handlers act
// only while the node is active in the scene.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wh {

class OrbitCockpitCamera : public Component {
 public:
  static constexpr float _maxDisplacementFactor = 0.5f;
  static constexpr float _maxAngle = 179.0f;    ///< degrees either way
  static constexpr float _turnSpeed = 360.0f;   ///< degrees per second back to rest
  Vec2 _initialFingerPosition{0};  ///< px
  float _maxDisplacement = 360;    ///< px, half the screen height (set at start)
  Quat _initialRot{1, 0, 0, 0};    ///< local rotation at start
  Quat _targetRot{1, 0, 0, 0};     ///< local rotation moved towards

  void OnBeginDrag();
  void OnDrag();
  void OnEndDrag();

  void start() override;
  void update() override;
};

/// `from` turned towards `to` by at most `maxDeg` degrees.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDeg);

}  // namespace wh
