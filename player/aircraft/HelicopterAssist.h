#pragma once
// HelicopterAssist: the player's choice of the assisted controller's
// helicopter law. At start it puts a GAircraftController on its node (or
// takes the one there) and sets its law to helicopter_autolevel while
// `_autoLevel` is true, to bypass otherwise; the law's height follower starts
// at the aircraft's height, so the first steps do not read as a sink.
// SetAutoLevel switches the law at run time (a settings screen).
#include "engine/core/Component.h"

namespace wh {

class GAircraftController;

class HelicopterAssist : public Component {
 public:
  bool _autoLevel = true;  ///< levels the aircraft and damps its height changes
  GAircraftController* _controller = nullptr;  ///< found or added at start

  void start() override;
  void SetAutoLevel(bool on);
};

}  // namespace wh
