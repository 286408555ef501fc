/*
 * Turns PNG or JPEG bytes in memory into RGBA pixels, or reads just their dimensions. stb_image is
 * compiled privately into this unit, without its file functions, so callers bring the bytes
 * themselves.
 */
#include "engine/platform/image/PictureDecoder.h"

#include <algorithm>
#include <climits>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace wh {

std::string decodePicture(const std::uint8_t* data, std::size_t size, DecodedPicture& out) {
  out = {};
  if (!data || size == 0) return "no picture data";
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (size > static_cast<std::size_t>(INT_MAX)) return "picture data too large";
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; a picture without alpha comes out opaque.
  // channels receives the file's own count and is not used.
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) return std::string("cannot decode picture (") + stbi_failure_reason() + ")";
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return {};
}

bool measurePicture(const std::uint8_t* data, std::size_t size, int& width, int& height) {
  width = height = 0;
  if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
  // The decoder refuses to even measure a picture over 1 GB; the PNG header says its size plainly.
  static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature (8 bytes), chunk length (4) and the type "IHDR" (4) put the width at byte 16 and the
  // height at 20, hence the minimum of 24 bytes.
  if (size >= 24 && std::equal(kPng, kPng + 8, data) && std::equal(data + 12, data + 16, "IHDR")) {
    // PNG stores numbers with the high byte first: 00 00 04 00 is 1024.
    auto be32 = [&](std::size_t at) {
      return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) | (std::uint32_t{data[at + 2]} << 8) |
             std::uint32_t{data[at + 3]};
    };
    if (be32(16) > INT_MAX || be32(20) > INT_MAX) return false;
    width = static_cast<int>(be32(16));
    height = static_cast<int>(be32(20));
    return width > 0 && height > 0;
  }
  int channels = 0;
  return stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) == 1;
}

}  // namespace wh
