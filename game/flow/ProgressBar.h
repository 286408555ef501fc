#pragma once
// The loading screen's bar: the fill of `Bar` and the text of `Text` ("42%",
// the progress × 100 cut to a whole number) follow the pending load each frame.
#include "engine/core/Component.h"

namespace wh {
class Image;
class Text;
}

namespace wh::Pelmora::LoadingScreen {

class LoadingScreen;

class ProgressBar : public Component {
 public:
  wh::Image* Bar = nullptr;
  wh::Text* Text = nullptr;
  LoadingScreen* ls = nullptr;  ///< found on this node (or above it) when the bar starts

  void start() override;
  void update() override;

 private:
  int shown_ = -1;  ///< percent in the text now
};

}  // namespace wh::Pelmora::LoadingScreen
