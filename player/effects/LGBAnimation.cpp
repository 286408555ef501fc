/*
 * Shows the current progress as the lamp's opacity and as the usability of a toggle.
 */
#include "player/effects/LGBAnimation.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace wh {

void LGBAnimation::UpdateValues() {
  const float p = Shown();
  if (_brakeOnImage) _brakeOnImage->setAlpha(p);
  if (_landingGearsToggle) {
    // Between 0.1 and 0.9 neither test holds and the toggle keeps its last state.
    if (p > 0.9f) _landingGearsToggle->setInteractable(true);
    if (p < 0.1f) _landingGearsToggle->setInteractable(false);
  }
}

WH_REGISTER_COMPONENT(LGBAnimation, [](auto& t) {
  t.base("TwoWayAnimation");
  t.field("_brakeOnImage", &LGBAnimation::_brakeOnImage);
  t.field("_landingGearsToggle", &LGBAnimation::_landingGearsToggle);
});

}  // namespace wh
