#pragma once
// The binary form of a save record table, used for "GameSaveData.sav" and for
// the cloud saved game alike (docs/save-format.md). All numbers little-endian:
//
//   "WHSV"  u32 version (1)  u32 count
//   count x { u32 keyLength, key bytes, i32 DataType, i64 saveTime, u32 valueLength, value bytes }
//           (records in ascending byte order of their keys)
//   u32 CRC-32 (IEEE) of every byte before it
//
// The decoder trusts nothing: the checksum is checked first, every length is
// checked against the bytes left, the count must match the records present
// exactly, keys are unique and in order, and types are known. Anything else
// is unreadable.
// This file depends on the standard library only (the fuzz target builds it alone).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/DataInfo.h"

namespace wh {

class SaveRecordCodec {
 public:
  static constexpr std::uint8_t kMagic[4] = {'W', 'H', 'S', 'V'};
  static constexpr std::uint32_t kVersion = 1;
  static constexpr std::size_t kMaxKeyBytes = 4096;
  static constexpr std::size_t kHeaderBytes = 12;
  static constexpr std::size_t kChecksumBytes = 4;
  /// Key length, type, time and value length of one record.
  static constexpr std::size_t kRecordFixedBytes = 4 + 4 + 8 + 4;

  struct Error {
    std::size_t offset = 0;  ///< byte where the fault was found
    std::string message;
  };

  static std::vector<std::uint8_t> encode(const DataTable& table);
  /// The table, or nothing with `error` (when given) naming the fault and its offset.
  static std::optional<DataTable> decode(std::span<const std::uint8_t> bytes, Error* error = nullptr);

  static std::uint32_t crc32(std::span<const std::uint8_t> bytes);

  // --- value bytes of the record kinds
  static std::vector<std::uint8_t> intValue(std::int32_t v);
  static std::vector<std::uint8_t> floatValue(float v);
  /// UTF-8 text as 7-bit ASCII: every non-ASCII character becomes one '?'.
  static std::vector<std::uint8_t> stringValue(std::string_view text);
  /// The first four bytes as an int; nothing when there are fewer.
  static std::optional<std::int32_t> readInt(std::span<const std::uint8_t> value);
  static std::optional<float> readFloat(std::span<const std::uint8_t> value);
  static std::string readString(std::span<const std::uint8_t> value);
};

}  // namespace wh
