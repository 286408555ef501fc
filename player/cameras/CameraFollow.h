#pragma once
// CameraFollow: on the game camera. Every frame the camera takes `Pivot`'s
// position and looks at `Target` with world up as up. While a drag runs
// (OnBeginDrag / OnEndDrag, bound to a touch area's drag events; the pointer
// is read every frame) the view swings from the rotation it had when the
// drag began: yaw = the horizontal drag angle (−180..180, half the screen
// height to the right looks backwards), pitch = the vertical one clamped to
// −90..90, turned about the camera's own up axis and then its own right axis.
// When the drag ends the next frame looks at the target again.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wh {

class Node;

class CameraFollow : public Component {
 public:
  static constexpr float _maxDisplacementFactor = 0.5f;
  static constexpr float _maxAngle = 180.0f;   ///< degrees, yaw range either way
  static constexpr float _maxVAngle = 90.0f;   ///< degrees, pitch range either way
  Node* Target = nullptr;        ///< the node looked at
  Node* Pivot = nullptr;         ///< the node whose position the camera takes
  Vec2 _startPos{0};             ///< px, where the drag began
  float _maxDisplacement = 360;  ///< px, half the screen height (set at start)
  Quat _initialRot{1, 0, 0, 0};  ///< rotation when the drag began
  bool _dragging = false;

  void OnBeginDrag();
  void OnEndDrag();

  void start() override;
  void lateUpdate() override;
};

}  // namespace wh
