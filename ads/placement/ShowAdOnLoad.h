#pragma once
// The video starter of the rotation's source 2. The video network it would
// start does not exist on the desktop: a show reports failure at once, so
// the loading screen goes on (the rotation logs the absent network once).
#include "engine/core/Component.h"

#include <string>

namespace wh {

class ShowAdOnLoad : public Component {
 public:
  std::string zoneID;
  bool useTimeout = true;
  float timeoutDuration = 15.0f;  ///< s
  float yieldTime = 0.5f;         ///< s
  float _startTime = 0.0f;        ///< s of real time when the last show began

  /// Starts a video; true when one is playing and will report its end.
  bool ShowAd();
};

}  // namespace wh
