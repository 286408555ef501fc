#pragma once
// Shows `_videoPopup` (the offer of a rewarded video) the first time in a
// run that a VideoPopup starts; later ones show nothing.
#include "engine/core/Component.h"

namespace wh {

class Node;

class VideoPopup : public Component {
 public:
  Node* _videoPopup = nullptr;
  static inline bool _once = false;

  void start() override;
};

}  // namespace wh
