#pragma once
// ConditionCrash: met once the player aircraft's crash flag is set; as a LOSE
// condition a crash loses the mission within one frame. Without `_aircraft`
// it takes the mission's player (the shown aircraft); with none at all it
// logs "No aircraft" and switches itself off.
#include "missions/core/MissionCondition.h"

namespace wh {

class Aircraft;

class ConditionCrash : public MissionCondition {
 public:
  Aircraft* _aircraft = nullptr;

  void start() override;
  void update() override;
};

}  // namespace wh
