#pragma once
// Keeps its node (usually a camera) behind and above a target node, looking
// at it, with smoothing. Offsets are in the target's frame with the target's
// roll and pitch taken out (a chase view that stays level with the horizon),
// unless `followRoll` is set.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wh {

class Node;

class FollowCamera : public Component {
 public:
  Node* target = nullptr;
  std::string targetName;          ///< looked up by name at start when `target` is not set
  std::string targetTag;           ///< else the first active node with this tag, at start
  Vec3 offset{0, 3, -12};          ///< m, in the target's level frame (+Z ahead, +Y up)
  /// Path of a node below the target whose local position, taken at start,
  /// replaces `offset` (an aircraft's own chase-camera point); unset or not
  /// found: `offset` stays.
  std::string offsetFrom;
  Vec3 lookAtOffset{0, 1, 0};      ///< m, point looked at, in the same frame
  float positionSmoothTime = 0.15f;  ///< s
  bool followRoll = false;

  void start() override;
  void lateUpdate() override;

 private:
  Vec3 velocity_{0};
  bool placed_ = false;
};

}  // namespace wh
