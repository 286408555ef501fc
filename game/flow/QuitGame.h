#pragma once
// Quits the application (the window client and the script driver stop at the end of the frame).
#include "engine/core/Component.h"

namespace wh {

class QuitGame : public Component {
 public:
  void Quit();
};

}  // namespace wh
