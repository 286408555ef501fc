#include "flight/vibration/GAircraftVibrators.h"

#include "engine/core/Math.h"

#include <cmath>

namespace wh {

VibratorDesc& GAircraftVibrators::slot(int id) {
  std::optional<VibratorDesc>& s = vibrators[static_cast<std::size_t>(id)];
  if (!s) {
    const int counts[] = {vibrator0_subvibratorCount, vibrator1_subvibratorCount, vibrator2_subvibratorCount,
                          vibrator3_subvibratorCount};
    s.emplace();
    s->subvibratorsCount = std::max(0, id < 4 ? counts[id] : vibratorDefault_subvibratorCount);
    s->subvibrators.resize(static_cast<std::size_t>(s->subvibratorsCount));
  }
  return *s;
}

float GAircraftVibrators::vibration(int id, float deltaTime, double realTime) {
  // Negative ids, and ids beyond a slot array made before vibratorCount grew, are outside too.
  if (id < 0 || id >= vibratorCount) return 0.0f;
  if (vibrators.empty()) vibrators.resize(static_cast<std::size_t>(vibratorCount));
  if (static_cast<std::size_t>(id) >= vibrators.size()) return 0.0f;
  VibratorDesc& v = slot(id);

  if (!vibratorsRnd || vibratorsRndValidFor <= 0.0f) {
    vibratorsRnd.emplace(static_cast<std::int64_t>(std::floor(realTime * 1000.0)));
    vibratorsRndValidFor = vibratorsRnd->value() * 60.0f;
  } else {
    vibratorsRndValidFor -= deltaTime;
  }
  VibratorRandom& rnd = *vibratorsRnd;

  float sum = 0.0f;
  for (VibratorSubvibratorDesc& s : v.subvibrators) {
    if (s.remainingTime <= 0.0f) {
      s.totalTime = rnd.value() * v.maxTime;
      s.remainingTime = s.totalTime;
      s.frequency = v.minFrequency + (1.0f - std::pow(rnd.value(), v.expFrequency)) * (v.maxFrequency - v.minFrequency);
      const float draw = rnd.value();
      // A zero frequency would give an infinite amplitude; such a burst is silent.
      s.amplitude =
          s.frequency > 0.0f ? draw * v.maxAmplitude / std::pow(s.frequency, v.amplitudeToFrequencyRatio) : 0.0f;
    } else {
      s.remainingTime -= deltaTime;
    }
    // A burst drawn with zero length has no envelope (0/0); it is silent and
    // replaced on the next reading.
    if (s.totalTime > 0.0f)
      sum += std::sin(s.remainingTime / s.totalTime * kPi) * s.amplitude * std::sin(s.remainingTime * s.frequency);
  }
  return clamp(sum, -v.saturationAt, v.saturationAt);
}

}  // namespace wh
