#pragma once
// One typed record of the save record store, and the table of them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace wh {

/// Kind of a record's value bytes.
enum class DataType : std::int32_t {
  ByteArray = 0,  ///< raw bytes
  Object = 1,     ///< an opaque serialised object, kept as bytes and never decoded
  Float = 2,      ///< 4-byte IEEE-754 single, little-endian
  Int = 3,        ///< 4-byte two's complement, little-endian
  String = 4,     ///< 7-bit ASCII, one byte per character, others as '?'
};

struct DataInfo {
  wh::DataType DataType = wh::DataType::ByteArray;
  std::int64_t saveTime = 0;  ///< file time of the last write: 100 ns since 1601-01-01 UTC
  std::vector<std::uint8_t> value;

  bool operator==(const DataInfo&) const = default;
};

/// Key to record; ordered, so an encoded table is the same bytes every time.
using DataTable = std::map<std::string, DataInfo, std::less<>>;

}  // namespace wh
