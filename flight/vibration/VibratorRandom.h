#pragma once
// The pseudo-random generator shared by an aircraft's random vibrators
// (`vibratorsRnd`). Seeded with an integer; the same seed gives the same
// sequence on every platform and build (SplitMix64, no library distribution),
// so reference flights repeat. A plain value: creating one allocates nothing.
#include <cstdint>

namespace wh {

class VibratorRandom {
 public:
  explicit VibratorRandom(std::int64_t seed) : state_(static_cast<std::uint64_t>(seed)) {}

  /// Next number in [0, 1), on a grid of 2^-24 (exactly representable as float).
  float value() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) * 0x1p-24f;
  }

 private:
  std::uint64_t state_;
};

}  // namespace wh
