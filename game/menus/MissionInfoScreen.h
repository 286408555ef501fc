#pragma once
// The mission's information screen before a flight and its result screen
// after one: the mission description it shows and the gold count-up.
#include "engine/core/Component.h"

namespace wh {

class MissionInfo;

class MissionInfoScreen : public Component {
 public:
  MissionInfo* _missionInfo = nullptr;  ///< the description shown

  /// Counts the shown gold up to `amount`.
  void AddMoneyEffect(int amount);
};

}  // namespace wh
