#pragma once
// LGBAnimation: the landing-gear-and-brake explanation. The brake lamp's
// opacity follows the shown progress p (TwoWayAnimation); the gear toggle
// becomes usable above p = 0.9 and unusable below p = 0.1.
#include "player/effects/TwoWayAnimation.h"

namespace wh {

class Image;
class Toggle;

class LGBAnimation : public TwoWayAnimation {
 public:
  Image* _brakeOnImage = nullptr;
  Toggle* _landingGearsToggle = nullptr;

  void UpdateValues() override;
};

}  // namespace wh
