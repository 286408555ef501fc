#pragma once
// DropCargoCondition: counts loads that reach its targets and is met at
// _targetAmount. As a WIN condition it puts a Drop mark on the radar for each
// target ("DropOff" + condition number + "_" + the target's place in
// _triggers from 1) and takes a target's mark off once it is served; as a
// LOSE condition listing the miss receiver it counts missed loads, and shows
// no marks.
//
// Each delivery also spends a charge of a WaterIndicator on the same node (its
// counter shows the fires left) and tells the achievements (OnHitTarget).
#include "missions/core/MissionCondition.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wh {

class CargoTrigger;
class Mission;

class DropCargoCondition : public MissionCondition {
 public:
  static inline int ConditionCount = 0;  ///< delivery conditions started in this run

  int _targetAmount = 1;  ///< deliveries needed
  std::vector<CargoTrigger*> _triggers;
  int _hits = 0;
  int _conditionID = 0;
  Mission* Parent = nullptr;

  std::string MarkID(int position) const;
  void OnCargoReceived(CargoTrigger* trigger);

  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void listen();
  struct Listened {
    CargoTrigger* trigger;
    std::weak_ptr<const void> alive;
    std::uint64_t handler;
  };
  std::vector<Listened> listened_;
  bool started_ = false;
};

}  // namespace wh
