// libFuzzer target for the save record decoder: no input may crash it, read
// out of bounds or allocate without bound, and whatever it accepts must
// encode back to the very same bytes (the format has one spelling per table)
// and decode again to the very same records.
// Each input is tried as it is and, so that the fuzzer gets past the
// checksum to the record checks, once more with a valid checksum appended.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/save/SaveRecordCodec.h"

namespace {

void check(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  wh::SaveRecordCodec::Error error;
  auto table = wh::SaveRecordCodec::decode(bytes, &error);
  if (!table) {
    if (error.offset > size || error.message.empty()) std::abort();
    return;
  }
  const auto again = wh::SaveRecordCodec::encode(*table);
  if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
  const auto roundTrip = wh::SaveRecordCodec::decode(again);
  if (!roundTrip || *roundTrip != *table) std::abort();
  for (const auto& [key, info] : *table) {
    (void)wh::SaveRecordCodec::readInt(info.value);
    (void)wh::SaveRecordCodec::readFloat(info.value);
    (void)wh::SaveRecordCodec::readString(info.value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  check(bytes);
  std::vector<std::uint8_t> signed_(bytes.begin(), bytes.end());
  const std::uint32_t crc = wh::SaveRecordCodec::crc32(bytes);
  for (int i = 0; i < 4; ++i) signed_.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  check(signed_);
  return 0;
}
