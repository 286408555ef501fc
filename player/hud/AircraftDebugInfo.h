#pragma once
// AircraftDebugInfo: a development readout of the player's six control
// channels, every frame: "Elevator = +000.500\nAilerons = ..." through
// Brakes and Gears, each with `_format` (sign always shown, three integer
// digits, three decimals). Written into a buffer the label keeps, so a frame
// allocates nothing once the text has its length.
#include "engine/core/Component.h"

namespace wh {

class Aircraft;
class Text;

class AircraftDebugInfo : public Component {
 public:
  static constexpr const char* _format = "+000.000;-000.000;+000.000";  ///< the pattern each value follows
  Aircraft* _aircraft = nullptr;  ///< the player's Aircraft; unset: the one on the node tagged "Player"
  Text* _label = nullptr;         ///< the Text on the same node, found at start if unset

  void start() override;
  void update() override;
};

}  // namespace wh
