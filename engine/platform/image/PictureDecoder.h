#pragma once
// PNG and JPEG decoding for the engine's pictures. It lives in the platform
// wing so that only this folder knows the decoding library; it needs no window
// or display, so headless programs and tests decode pictures too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wh {

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width × height × 4 bytes, rows top to bottom
};

/// Decodes PNG or JPEG bytes into `out`; returns the decoder's reason on
/// failure (out is then left empty), an empty text on success.
std::string decodePicture(const std::uint8_t* data, std::size_t size, DecodedPicture& out);

/// Reads only the header of PNG or JPEG bytes: their size in pixels, without
/// decoding (a picture that claims 20000 × 20000 is refused before it costs
/// 1.6 GB). False when the bytes are neither.
bool measurePicture(const std::uint8_t* data, std::size_t size, int& width, int& height);

}  // namespace wh
