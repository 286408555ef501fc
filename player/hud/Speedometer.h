#pragma once
// Speedometer: on the HUD's speed label. Ground-track speed from the player
// node's movement (not the flight model's airspeed): every fixed step
// `_displacement` = position − `_lastposition`, `_speed` = |displacement| / Δt
// in knots, written with `_format` (whole knots, at least three digits, e.g.
// "087 kn"; a stationary aircraft reads "000 kn").
//
// `_player` unset: the node tagged "Player", looked for in every step until
// found; the first step after finding it only remembers the position. The
// label is rewritten only when the shown whole knot changes.
#include "engine/core/Component.h"
#include "player/hud/HudNumber.h"
#include "engine/core/Math.h"

#include <string>

namespace wh {

class Node;
class Text;

class Speedometer : public Component {
 public:
  static constexpr float _mpsToKnots = 1.9438444f;  ///< kn per m/s
  std::string _format = "000 kn";
  Node* _player = nullptr;      ///< the player aircraft's node
  Text* _label = nullptr;       ///< the Text on the same node, found at start if unset
  Vec3 _lastposition{0};        ///< m, world position at the previous step
  Vec3 _displacement{0};        ///< m, movement in the last step
  float _speed = 0.0f;          ///< kn

  void start() override;
  void fixedUpdate() override;

 private:
  void show();
  bool tracking_ = false;
  WholeNumberLabel shown_;
};

}  // namespace wh
