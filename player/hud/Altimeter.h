#pragma once
// Altimeter: on the HUD's altitude label. Every fixed step it reads the world
// height (y, m above the world origin, not above the ground) of the player
// node, writes it into the label with `_format` (whole metres, sign always
// shown: "+1250 m", "-3 m", "+0 m") and into `_altimeterSlider` (the height
// bar; its range is set in the scene).
//
// `_player` unset: the node tagged "Player", looked for in every step until
// one is found (the plane selector switches the aircraft on after the HUD
// starts). The label is rewritten only when the shown whole metre changes,
// so a steady step formats nothing and allocates nothing.
#include "engine/core/Component.h"
#include "player/hud/HudNumber.h"

#include <string>

namespace wh {

class Node;
class Slider;
class Text;

class Altimeter : public Component {
 public:
  std::string _format = "+###0 m;-###0 m;+###0 m";
  Slider* _altimeterSlider = nullptr;  ///< the height bar, set in the scene (optional)
  Node* _player = nullptr;             ///< the node tagged "Player"
  Text* _label = nullptr;              ///< the Text on the same node, found at start if unset
  float _altitude = 0.0f;              ///< m, world height of the player node

  void start() override;
  void fixedUpdate() override;
  /// The label and bar for altitude `metres` (the fixed step's work, without the player).
  void show(float metres);

 private:
  WholeNumberLabel shown_;
};

}  // namespace wh
