#pragma once
// TurningAnimation: a phone picture that shows the tilt steering. While
// enabled it rolls the picture to +20° and −20° (0.7 s each), back level
// (1 s), pitches it to +45° and −45° (1 s each), back level (1 s), and again,
// each turn the shortest way, on real time (shown over the paused game).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wh {

class RectTransform;

class TurningAnimation : public Component {
 public:
  struct Turn {
    Vec3 to;         ///< local Euler angles, °
    float seconds;   ///< s
  };
  static constexpr Turn kTurns[] = {
      {{0, 0, 20}, 0.7f}, {{0, 0, -20}, 0.7f}, {{0, 0, 0}, 1.0f},
      {{45, 0, 0}, 1.0f}, {{-45, 0, 0}, 1.0f}, {{0, 0, 0}, 1.0f},
  };

  RectTransform* _rectTransform = nullptr;  ///< the picture; its own node's when not set

  void onEnable() override;

 private:
  static Routine Run(TurningAnimation* self);
};

}  // namespace wh
