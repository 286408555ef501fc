#pragma once
// OrientationFieldOfView: on a screen camera; its vertical field of view
// follows the window's orientation. A portrait screen is tall and narrow: at
// the landscape angle an aircraft seen from its chase point would be wider
// than the screen and reach into the controls at the bottom, so portrait
// takes a wider angle.
#include "engine/core/Component.h"

namespace wh {

class Camera;

class OrientationFieldOfView : public Component {
 public:
  float landscape = 66.0f;  ///< degrees, vertical, when the window is at least as wide as high
  float portrait = 80.0f;   ///< degrees, vertical, when it is higher than wide

  void start() override;
  void update() override;

 private:
  Camera* camera_ = nullptr;
};

}  // namespace wh
