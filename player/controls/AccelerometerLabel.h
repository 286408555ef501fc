#pragma once
// AccelerometerLabel: a diagnostic readout of the tilt sensor on a Text. From
// its start, every 0.5 s it writes three lines:
//   (x, y, z)                              the raw gravity vector a, in g
//   (A(a.x, a.y), a.y, A(a.z, a.y))        folded values
//   (B(a.x, a.y), a.y, B(a.z, a.y))        angles in degrees
// each number as "+000.0000;-000.0000;+000.0000" (sign always, three integer
// digits, four decimals), e.g. "(+000.0000, -000.7071, -000.7071)".
//   A(c, y) = c clamped to −1..1; for y > 0: 2 − c when c > 0, else −2 − c.
//   B(c, y) = d = acos(c clamped to −1..1) in degrees; for y ≤ 0: 90 − d;
//             else d + 90 when d ≤ 90, otherwise d − 270.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace wh {

class Text;

class AccelerometerLabel : public Component {
 public:
  static constexpr const char* kFormat = "+000.0000;-000.0000;+000.0000";
  static constexpr float kInterval = 0.5f;  ///< s of game time between updates
  Text* label = nullptr;  ///< the Text on the same node, found at start if unset

  void start() override;

  static float A(float c, float y);
  static float B(float c, float y);
  /// The three lines for a gravity vector, joined with "\n".
  static std::string readout(const Vec3& a);

 private:
  Routine refresh();
};

}  // namespace wh
