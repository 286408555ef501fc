#pragma once
// Base of every mission condition. A condition sits on its mission's node and
// writes IsConditionMet as often as it likes; only a change is announced, so
// the mission hears of a condition once, on the frame it becomes met.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "missions/core/MissionType.h"

namespace wh {

class MissionCondition : public Component {
 public:
  ConditionType Type = ConditionType::SECONDARY;  ///< WIN or LOSE end the mission when met
  bool _isConditionMet = false;

  /// Raised with the new value when it changes.
  Event<bool> ConditionStatusChanged;

  bool IsConditionMet() const { return _isConditionMet; }
  void IsConditionMet(bool met);
};

}  // namespace wh

WH_ENUM_NAMES(wh::ConditionType, {{wh::ConditionType::SECONDARY, "SECONDARY"},
                                  {wh::ConditionType::WIN, "WIN"},
                                  {wh::ConditionType::LOSE, "LOSE"}})
