#pragma once
// TimeCondition: a countdown of _timeLimitInSeconds seconds of game time (it
// stops while the game is paused), started by flying through _startTrigger
// and met when it runs out. As a LOSE condition it fails a course flown too
// slowly; as a WIN condition it is a survive-until-the-end countdown. Passing
// the gate again starts it again from the full limit.
//
// Before the gate the limit is infinite: the condition cannot be met,
// RemainingTime is kNotStarted and no countdown is shown. The gate gives the
// label (_label, else the scene's TimerLabel) this timer and shows it.
#include "missions/core/MissionCondition.h"

#include <cstdint>
#include <limits>

namespace wh {

class TimerLabel;
class TimerStarter;

class TimeCondition : public MissionCondition {
 public:
  /// RemainingTime before the gate is passed.
  static constexpr int kNotStarted = std::numeric_limits<int>::max();

  int _timeLimitInSeconds = 60;  ///< s
  TimerStarter* _startTrigger = nullptr;
  TimerLabel* _label = nullptr;  ///< the countdown on the HUD, inactive until the gate
  float _timeStart = 0.0f;       ///< s of game time at the gate
  float _elapsedTime = 0.0f;     ///< s since _timeStart
  float _timeLimit = std::numeric_limits<float>::infinity();  ///< s; infinite until the gate

  /// Whole seconds left, truncated towards zero; kNotStarted before the gate.
  int RemainingTime() const;
  bool Started() const { return _timeLimit != std::numeric_limits<float>::infinity(); }

  void StartTimer();

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  std::uint64_t handler_ = 0;
  TimerStarter* listened_ = nullptr;
};

}  // namespace wh
