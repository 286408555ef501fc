/*
 * Builds PNG bytes in memory for the ads tests, from integers through checksummed chunks to a
 * whole picture or a bare header.
 */
#include "AdsTestSupport.h"

namespace wh::test {

namespace {

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    // The subtraction gives an all-ones mask when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The length counts the data alone, while the checksum also covers the type.
std::string chunk(const std::string& type, const std::string& data) {
  return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc32(type + data));
}

std::string header(std::uint32_t w, std::uint32_t h) {
  // 8 bits per channel, RGB, no interlace.
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x02\x00\x00\x00", 5));
}

}  // namespace

std::string AdsTest::pngClaiming(std::uint32_t w, std::uint32_t h) { return header(w, h); }

std::string AdsTest::smallPng() {
  // Two rows of two red pixels, each row led by filter byte 0, in one stored deflate block.
  std::string raw;
  // The explicit length 7 matters: the literal begins with a zero byte and would otherwise make an
  // empty string.
  for (int row = 0; row < 2; ++row) raw += std::string("\x00\xff\x00\x00\xff\x00\x00", 7);
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // Two rows of 7 bytes make 14, stored low byte first as 0E 00 and followed by its complement F1
  // FF.
  const auto n = static_cast<std::uint16_t>(raw.size());
  std::string z = std::string("\x78\x01\x01", 3) + static_cast<char>(n & 0xFF) + static_cast<char>(n >> 8) +
                  static_cast<char>(~n & 0xFF) + static_cast<char>((~n >> 8) & 0xFF) + raw + be32((b << 16) | a);
  return header(2, 2) + chunk("IDAT", z) + chunk("IEND", "");
}

}  // namespace wh::test
