#pragma once
// TimerLabel: the countdown on the HUD, "MM:SS" from the whole seconds its
// TimeCondition has left (75 → 01:15, 6000 → 100:00), turning red at 9 s and
// staying red. It sits inactive until a start gate gives it its timer and
// switches it on; switched on without one it logs "No TimeCondition" and
// switches itself off.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace wh {

class Text;
class TimeCondition;

class TimerLabel : public Component {
 public:
  static constexpr int secondsPerMinute = 60;
  static constexpr const char* _minutesFormat = "00:";
  static constexpr const char* _secondsFormat = "00";
  static constexpr int kRedFrom = 9;  ///< s left from which the text is red
  static inline const Vec4 kRed{1.0f, 0.2f, 0.15f, 1.0f};

  TimeCondition* _timer = nullptr;
  Text* _label = nullptr;  ///< the Text on the same node, found at start

  void Timer(TimeCondition* timer) { _timer = timer; }
  /// Minutes with at least two digits, a colon, two-digit seconds; below 0 reads 00:00.
  static std::string Format(int seconds);

  /// Shows the timer's time now (the gate shows the full limit at once).
  void Refresh();

  void onEnable() override;
  void start() override;
  void update() override;

 private:
  int shown_ = -1;  ///< seconds the text shows, -1 before the first frame
};

}  // namespace wh
