/*
 * Pins down the byte format of a save table and the ways in which decoding refuses bad input. A
 * table is a 12-byte header (magic, version, count), the records in ascending key order and a
 * four-byte checksum over everything before it. Tests either encode a table and decode it again,
 * or damage the encoded bytes and look at the message and offset of the error. Since a wrong
 * checksum is enough for a refusal, tests aimed at the structure must call resign() after their
 * last edit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "game/save/SaveRecordCodec.h"

namespace wh {
namespace {

DataInfo record(DataType type, std::int64_t time, std::vector<std::uint8_t> value) {
  DataInfo d;
  d.DataType = type;
  d.saveTime = time;
  d.value = std::move(value);
  return d;
}

// A table with every kind of record, as the game and other writers leave it.
DataTable sampleTable() {
  // The times include a negative one and both ends of the 64-bit range, and "raw" has no value
  // bytes at all, so sign handling and zero lengths are covered too.
  DataTable t;
  t["gold"] = record(DataType::Int, 133'500'000'000'000'000, SaveRecordCodec::intValue(12345));
  t["plane_unlocked3"] = record(DataType::Int, 133'500'000'000'000'001, SaveRecordCodec::intValue(1));
  t["mission50star2"] = record(DataType::Int, 133'500'000'000'000'002, SaveRecordCodec::intValue(1));
  t["volume"] = record(DataType::Float, -5, SaveRecordCodec::floatValue(0.25f));
  t["name"] = record(DataType::String, INT64_MAX, SaveRecordCodec::stringValue("Pilot"));
  t["blob"] = record(DataType::Object, INT64_MIN, {0xDE, 0xAD, 0xBE, 0xEF});
  t["raw"] = record(DataType::ByteArray, 0, {});
  return t;
}

// Recomputes the checksum, so that a test reaches the checks behind it.
void resign(std::vector<std::uint8_t>& bytes) {
  // Needs at least four bytes, because the subtraction is unsigned and would wrap. The old
  // checksum is left out of the new one and then overwritten, lowest byte first.
  const std::size_t end = bytes.size() - 4;
  std::uint32_t crc = SaveRecordCodec::crc32(std::span(bytes).first(end));
  for (int i = 0; i < 4; ++i) bytes[end + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// Overwrites four bytes in place, lowest first: 1000 is 0x3E8 and becomes E8 03 00 00. The vector
// does not grow, so at + 4 must lie within it.
void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(SaveRecordCodecTest, EveryRecordComesBackWithItsThreeFields) {
  const DataTable table = sampleTable();
  auto decoded = SaveRecordCodec::decode(SaveRecordCodec::encode(table));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, table);
  // An empty table is valid data, 16 bytes of header and checksum, and must not be confused with a
  // failed decode.
  auto empty = SaveRecordCodec::decode(SaveRecordCodec::encode({}));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(SaveRecordCodecTest, LayoutIsLittleEndianWithMagicVersionAndCount) {
  DataTable t;
  // Eight different time bytes expose a wrong byte order, and -2 shows that negative values are
  // stored in two's complement.
  t["gold"] = record(DataType::Int, 0x0102030405060708, SaveRecordCodec::intValue(-2));
  const auto bytes = SaveRecordCodec::encode(t);
  const std::vector<std::uint8_t> expected = {'W', 'H', 'S', 'V', 1,    0,    0,    0,
                                              1,   0,   0,   0,                             // magic, version, count
                                              4,   0,   0,   0,   'g',  'o',  'l',  'd',    // key
                                              3,   0,   0,   0,                             // DataType Int
                                              8,   7,   6,   5,   4,    3,    2,    1,      // saveTime
                                              4,   0,   0,   0,   0xFE, 0xFF, 0xFF, 0xFF};  // value
  // The record takes 28 bytes after the 12 of the header, 40 in all; the four extra are the
  // checksum.
  ASSERT_EQ(bytes.size(), expected.size() + 4);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin()));
  // The well-known check value of CRC-32, which ties the checksum to the standard rather than to
  // this encoder.
  EXPECT_EQ(SaveRecordCodec::crc32(std::span(reinterpret_cast<const std::uint8_t*>("123456789"), 9)), 0xCBF43926u);
}

TEST(SaveRecordCodecTest, ValueEncodings) {
  EXPECT_EQ(SaveRecordCodec::intValue(1), (std::vector<std::uint8_t>{1, 0, 0, 0}));
  // 1.0f has the bit pattern 0x3F800000, stored lowest byte first.
  EXPECT_EQ(SaveRecordCodec::floatValue(1.0f), (std::vector<std::uint8_t>{0, 0, 0x80, 0x3F}));
  // Each non-ASCII character (whatever its UTF-8 length) becomes one '?'.
  EXPECT_EQ(SaveRecordCodec::readString(SaveRecordCodec::stringValue("Zürich ✈!")), "Z?rich ?!");
  // 0xC3 opens a two-byte character, but 'b' cannot continue it. The broken start becomes one '?'
  // and 'b' is kept.
  EXPECT_EQ(SaveRecordCodec::readString(std::vector<std::uint8_t>{'a', 0xC3, 'b'}), "a?b");
  const std::vector<std::uint8_t> shortValue = {1, 2, 3};
  EXPECT_FALSE(SaveRecordCodec::readInt(shortValue));
  EXPECT_FALSE(SaveRecordCodec::readFloat(shortValue));
  // Bytes beyond the fourth are ignored, whereas fewer than four give no value.
  EXPECT_EQ(SaveRecordCodec::readInt(std::vector<std::uint8_t>{5, 0, 0, 0, 9}), 5);
}

TEST(SaveRecordCodecTest, EveryTruncationIsRefused) {
  const auto bytes = SaveRecordCodec::encode(sampleTable());
  // Starts at zero bytes and stops one short of the full length, which would be valid.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SaveRecordCodec::Error error;
    EXPECT_FALSE(SaveRecordCodec::decode(std::span(bytes).first(n), &error)) << "length " << n;
    // The reported position must lie within the bytes that were handed in, even when the header
    // itself is cut off.
    EXPECT_LE(error.offset, n);
    EXPECT_FALSE(error.message.empty());
  }
}

TEST(SaveRecordCodecTest, EverySingleFlippedByteIsRefused) {
  const auto good = SaveRecordCodec::encode(sampleTable());
  for (std::size_t at = 0; at < good.size(); ++at) {
    // Flips the eight bits one at a time and then all together. The loop also covers the stored
    // checksum, where damage must be refused just the same.
    for (std::uint8_t mask : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xFF}) {
      auto bytes = good;
      bytes[at] ^= mask;
      EXPECT_FALSE(SaveRecordCodec::decode(bytes)) << "byte " << at << " mask " << int(mask);
    }
  }
}

// With a valid checksum the structure checks must still hold on their own
// (a writer with a bug, or someone editing the file by hand).
TEST(SaveRecordCodecTest, StructuralFaultsBehindAValidChecksum) {
  DataTable one;
  one["gold"] = record(DataType::Int, 1, SaveRecordCodec::intValue(5));
  const auto good = SaveRecordCodec::encode(one);
  // With the 12-byte header, the key length sits at 12, the key at 16, the type at 20, the time at
  // 24, the value length at 32 and the value at 36. The checksum follows at 40. These hold for the
  // four-letter key "gold" and shift with a longer one.
  const std::size_t keyLenAt = 12, typeAt = 20, valueLenAt = 32;

  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> edit;
    const char* message;
    std::size_t offset;
  };
  // Faults inside a record report where the record starts, 12, not the field at 20 or 32. A count
  // of 2 fails early: a record needs at least 20 bytes even with empty key and value, and only 28
  // are there. A value length of 5 would end at 41, one byte into the checksum. The huge lengths
  // would wrap if added to a position in 32 bits, so they must be refused without such a sum.
  const std::vector<Case> cases = {
      {"wrong magic", [](auto& b) { b[0] = 'X'; }, "not a save record table", 0},
      {"future version", [](auto& b) { putU32(b, 4, 2); }, "format version 2", 4},
      {"count beyond the file", [](auto& b) { putU32(b, 8, 0xFFFFFFFF); }, "more than the file can hold", 8},
      {"count one too many", [](auto& b) { putU32(b, 8, 2); }, "more than the file can hold", 8},
      {"count one too few", [](auto& b) { putU32(b, 8, 0); }, "left over", 12},
      {"key length beyond the file", [&](auto& b) { putU32(b, keyLenAt, 1000); }, "key runs past the end", 12},
      {"huge key length", [&](auto& b) { putU32(b, keyLenAt, 0xFFFFFFF0); }, "too long", 12},
      {"unknown type", [&](auto& b) { putU32(b, typeAt, 5); }, "type 5 is not known", 12},
      {"negative type", [&](auto& b) { putU32(b, typeAt, 0xFFFFFFFF); }, "is not known", 12},
      {"value length beyond the file", [&](auto& b) { putU32(b, valueLenAt, 5); }, "value runs past", 12},
      {"huge value length", [&](auto& b) { putU32(b, valueLenAt, 0xFFFFFFFF); }, "value runs past", 12},
      {"trailing bytes", [](auto& b) { b.insert(b.end() - 4, 0); }, "left over", 40},
  };
  for (const Case& c : cases) {
    auto bytes = good;
    c.edit(bytes);
    // Has to follow the edit; otherwise the checksum would refuse the bytes and the intended check
    // would not be reached.
    resign(bytes);
    SaveRecordCodec::Error error;
    EXPECT_FALSE(SaveRecordCodec::decode(bytes, &error)) << c.what;
    EXPECT_NE(error.message.find(c.message), std::string::npos) << c.what << ": " << error.message;
    EXPECT_EQ(error.offset, c.offset) << c.what;
  }
}

// Keys must be unique and ascending: every table has exactly one spelling.
TEST(SaveRecordCodecTest, RepeatedOrUnorderedKeysAreRefused) {
  // Cuts the header and checksum off a table of one record. The pieces can then be joined in an
  // order that encode() would not produce from a sorted map.
  auto recordBytes = [](const char* key) {
    DataTable one;
    one[key] = record(DataType::Int, 1, SaveRecordCodec::intValue(5));
    auto b = SaveRecordCodec::encode(one);
    return std::vector<std::uint8_t>(b.begin() + 12, b.end() - 4);
  };
  const std::vector<std::pair<std::vector<const char*>, const char*>> cases = {
      {{"gold", "gold"}, "twice"}, {{"plane_unlocked1", "gold"}, "out of order"}};
  for (const auto& [keys, message] : cases) {
    auto bytes = SaveRecordCodec::encode({});
    bytes.erase(bytes.end() - 4, bytes.end());  // the checksum, signed again below
    // The count must match the records joined below, or decoding would stop at the count instead
    // of at the keys.
    putU32(bytes, 8, static_cast<std::uint32_t>(keys.size()));
    for (const char* k : keys) {
      auto r = recordBytes(k);
      bytes.insert(bytes.end(), r.begin(), r.end());
    }
    // Makes room for the checksum, because resign() writes over the last four bytes.
    bytes.insert(bytes.end(), 4, 0);
    resign(bytes);
    SaveRecordCodec::Error error;
    EXPECT_FALSE(SaveRecordCodec::decode(bytes, &error)) << message;
    EXPECT_NE(error.message.find(message), std::string::npos) << error.message;
    // The error points at the second record, the one that breaks the order. A record takes 24
    // bytes plus its key, so this is 12 + 28 = 40 after "gold" and 12 + 39 = 51 after
    // "plane_unlocked1".
    EXPECT_EQ(error.offset, 12u + recordBytes(keys[0]).size());
  }
}

}  // namespace
}  // namespace wh
