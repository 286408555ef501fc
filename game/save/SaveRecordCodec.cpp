/*
 * Turns a record table into bytes and back. encode appends the header, the records in the map's
 * key order and a checksum over all of it; decode checks size, magic, checksum, version and count
 * before it walks the records with Reader, and returns a table only if everything fits. Numbers
 * are put together byte by byte, so the result does not depend on the machine's byte order.
 */
#include "game/save/SaveRecordCodec.h"

#include <array>
#include <bit>
#include <cstring>

namespace wh {
namespace {

// Each entry holds the effect of eight single-bit steps on one byte value, lowest bit first, so
// that crc32 can take a whole byte per step.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr auto kCrcTable = makeCrcTable();

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // The cast keeps the low eight bits of each shift: 0x12345678 goes out as 78 56 34 12.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint32_t getU32(const std::uint8_t* p) {
  // Each byte is widened before its shift; left as it is, it would be promoted to int, where a
  // byte of 0x80 or more shifted by 24 does not fit.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint64_t getU64(const std::uint8_t* p) { return std::uint64_t(getU32(p)) | std::uint64_t(getU32(p + 4)) << 32; }

// Reads forward through the record area, refusing to pass its end.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, std::size_t offset) : bytes_(bytes), at_(offset) {}
  std::size_t offset() const { return at_; }
  // Cannot wrap below zero: decode starts within the bytes, and each read checks what is left
  // before it moves at_.
  std::size_t left() const { return bytes_.size() - at_; }
  bool u32(std::uint32_t& v) {
    if (left() < 4) return false;
    v = getU32(bytes_.data() + at_);
    at_ += 4;
    return true;
  }
  bool u64(std::uint64_t& v) {
    if (left() < 8) return false;
    v = getU64(bytes_.data() + at_);
    at_ += 8;
    return true;
  }
  bool take(std::size_t n, std::span<const std::uint8_t>& out) {
    // Comparing with what is left, rather than adding n to at_, keeps a huge length from
    // overflowing the sum.
    if (left() < n) return false;
    out = bytes_.subspan(at_, n);
    at_ += n;
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_;
};

std::optional<DataTable> fail(SaveRecordCodec::Error* error, std::size_t offset, std::string message) {
  if (error) *error = {offset, std::move(message)};
  return std::nullopt;
}

}  // namespace

// Starts from all ones and inverts at the end, so empty input gives 0 and the text "123456789"
// gives 0xCBF43926.
std::uint32_t SaveRecordCodec::crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> SaveRecordCodec::encode(const DataTable& table) {
  std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
  putU32(out, kVersion);
  putU32(out, static_cast<std::uint32_t>(table.size()));
  for (const auto& [key, info] : table) {
    // Key length is not checked here, but a key above kMaxKeyBytes would make decode refuse the
    // whole table.
    putU32(out, static_cast<std::uint32_t>(key.size()));
    out.insert(out.end(), key.begin(), key.end());
    putU32(out, static_cast<std::uint32_t>(info.DataType));
    putU64(out, static_cast<std::uint64_t>(info.saveTime));
    putU32(out, static_cast<std::uint32_t>(info.value.size()));
    out.insert(out.end(), info.value.begin(), info.value.end());
  }
  // The checksum is computed before putU32 appends its first byte, so it does not cover itself.
  putU32(out, crc32(out));
  return out;
}

std::optional<DataTable> SaveRecordCodec::decode(std::span<const std::uint8_t> bytes, Error* error) {
  // The minimum of 16 bytes is an empty table; it also makes the fixed reads at bytes 4, 8 and end
  // valid.
  if (bytes.size() < kHeaderBytes + kChecksumBytes)
    return fail(error, bytes.size(), "too short for a save record table");
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return fail(error, 0, "not a save record table");
  const std::size_t end = bytes.size() - kChecksumBytes;
  if (crc32(bytes.first(end)) != getU32(bytes.data() + end)) return fail(error, end, "checksum does not match");
  if (std::uint32_t v = getU32(bytes.data() + 4); v != kVersion)
    return fail(error, 4, "format version " + std::to_string(v) + " is not known");

  // In a 60-byte input end is 56, and (56 - 12) / 20 is 2, so a count of 3 is refused.
  const std::uint32_t count = getU32(bytes.data() + 8);
  // A count the bytes cannot hold is refused before anything is built from it.
  if (count > (end - kHeaderBytes) / kRecordFixedBytes)
    return fail(error, 8, "record count " + std::to_string(count) + " is more than the file can hold");

  Reader in(bytes.first(end), kHeaderBytes);
  DataTable table;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Errors inside a record give the place where it starts, not the field that failed.
    const std::size_t at = in.offset();
    std::uint32_t keyLength = 0, type = 0, valueLength = 0;
    std::uint64_t time = 0;
    std::span<const std::uint8_t> key, value;
    if (!in.u32(keyLength)) return fail(error, at, "record cut short");
    if (keyLength > kMaxKeyBytes) return fail(error, at, "key length " + std::to_string(keyLength) + " is too long");
    if (!in.take(keyLength, key)) return fail(error, at, "key runs past the end");
    if (!in.u32(type) || !in.u64(time) || !in.u32(valueLength)) return fail(error, at, "record cut short");
    // Read as unsigned, a negative type becomes a large number and fails here too. The test relies
    // on String being the last DataType.
    if (type > static_cast<std::uint32_t>(DataType::String))
      return fail(error, at, "record type " + std::to_string(type) + " is not known");
    if (!in.take(valueLength, value)) return fail(error, at, "value runs past the end");
    std::string name(key.begin(), key.end());
    // Keys are written in ascending byte order, so each table has one spelling.
    if (!table.empty()) {
      // The last key in the map is the one read just before, since every accepted key is greater
      // than those already there.
      const std::string& last = table.rbegin()->first;
      if (name == last) return fail(error, at, "key appears twice");
      if (name < last) return fail(error, at, "keys out of order");
    }
    DataInfo info;
    info.DataType = static_cast<DataType>(type);
    info.saveTime = static_cast<std::int64_t>(time);
    info.value.assign(value.begin(), value.end());
    table.emplace_hint(table.end(), std::move(name), std::move(info));
  }
  // Catches a count lower than the number of records present.
  if (in.left() != 0) return fail(error, in.offset(), "bytes left over after the last record");
  return table;
}

std::vector<std::uint8_t> SaveRecordCodec::intValue(std::int32_t v) {
  std::vector<std::uint8_t> out;
  putU32(out, static_cast<std::uint32_t>(v));
  return out;
}

std::vector<std::uint8_t> SaveRecordCodec::floatValue(float v) {
  std::vector<std::uint8_t> out;
  putU32(out, std::bit_cast<std::uint32_t>(v));
  return out;
}

std::vector<std::uint8_t> SaveRecordCodec::stringValue(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size());
  // The bytes must be unsigned: as signed char, those from 0x80 up would be negative and pass as
  // ASCII. "Zoë" is 5A 6F C3 AB; C3 gives '?', AB gives nothing, and the result is "Zo?".
  for (unsigned char c : text) {
    if (c < 0x80)
      out.push_back(c);
    else if ((c & 0xC0) != 0x80)  // lead byte of a multi-byte character; its continuation bytes are dropped
      out.push_back('?');
  }
  return out;
}

std::optional<std::int32_t> SaveRecordCodec::readInt(std::span<const std::uint8_t> value) {
  if (value.size() < 4) return std::nullopt;
  return static_cast<std::int32_t>(getU32(value.data()));
}

std::optional<float> SaveRecordCodec::readFloat(std::span<const std::uint8_t> value) {
  if (value.size() < 4) return std::nullopt;
  return std::bit_cast<float>(getU32(value.data()));
}

std::string SaveRecordCodec::readString(std::span<const std::uint8_t> value) {
  std::string out;
  out.reserve(value.size());
  // Stored text has one byte per character, so here each byte from 0x80 up becomes its own '?'.
  for (std::uint8_t b : value) out.push_back(b < 0x80 ? static_cast<char>(b) : '?');
  return out;
}

}  // namespace wh
