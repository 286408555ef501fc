#pragma once
// TimerStarter: the start gate of a countdown, a trigger volume. An aircraft
// flying through raises StartReached (again each time it passes).
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace wh {

class TimerStarter : public Component {
 public:
  Event<> StartReached;
  /// True once an aircraft has passed the gate in this run.
  bool Passed() const { return passed_; }

  void onTriggerEnter(Collider& other) override;

 private:
  bool passed_ = false;
};

}  // namespace wh
