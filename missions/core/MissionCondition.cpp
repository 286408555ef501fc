/*
 * Stores whether a condition is met and raises the event on each flip. The field is written first,
 * so a listener already reads the new value.
 */
#include "missions/core/MissionCondition.h"

#include "engine/core/TypeRegistry.h"

namespace wh {

void MissionCondition::IsConditionMet(bool met) {
  if (met == _isConditionMet) return;
  _isConditionMet = met;
  ConditionStatusChanged(met);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(MissionCondition, [](auto& t) {
  t.field("Type", &MissionCondition::Type);
  t.field("_isConditionMet", &MissionCondition::_isConditionMet);
})
