#pragma once
// The random vibrators of an aircraft: up to `vibratorCount` independent noise
// sources, each a sum of randomly timed, randomly pitched sine bursts that
// swell and fade with a half-sine envelope. Drives read them for engine and
// overspeed vibration.
//
// Each slot's record is made the first time its id is read; afterwards a
// reading allocates nothing. All slots share one generator, renewed with the
// seed floor(real time × 1000) whenever its validity time (a draw × 60 s) has
// run out: the same sequence of readings at the same real times gives the same
// values, so flights on a virtual clock repeat exactly.
//
// GAircraft owns one and forwards `vibration(id[, dt])`, passing the engine's
// fixed step length when no dt is given and the real time (s since start).
#include "flight/vibration/VibratorDesc.h"
#include "flight/vibration/VibratorRandom.h"

#include <optional>
#include <vector>

namespace wh {

class GAircraftVibrators {
 public:
  int vibratorCount = 16;                  ///< number of slots (ids 0 .. count-1)
  int vibratorDefault_subvibratorCount = 3;  ///< bursts of slots 4 and up
  int vibrator0_subvibratorCount = 3;      ///< bursts of slot 0
  int vibrator1_subvibratorCount = 3;      ///< bursts of slot 1
  int vibrator2_subvibratorCount = 3;      ///< bursts of slot 2
  int vibrator3_subvibratorCount = 3;      ///< bursts of slot 3
  /// Slots, sized `vibratorCount` on the first reading; a slot is empty until its id is read.
  std::vector<std::optional<VibratorDesc>> vibrators;
  std::optional<VibratorRandom> vibratorsRnd;  ///< none until the first reading
  float vibratorsRndValidFor = 0.0f;           ///< s left before the generator is renewed

  /// Value of vibrator `id`, advanced by `deltaTime` s, in [-saturationAt, saturationAt]
  /// (0.5 by default). 0 for an id outside the slots. `realTime`: s since start, not scaled.
  float vibration(int id, float deltaTime, double realTime);

 private:
  VibratorDesc& slot(int id);
};

}  // namespace wh
