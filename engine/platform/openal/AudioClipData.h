#pragma once
// Decoded sound: 16-bit PCM, interleaved. WAV (PCM 8/16/24/32-bit integer
// or 32-bit float) is read here; Ogg Vorbis through stb_vorbis.
#include <cstdint>
#include <string>
#include <vector>

namespace wh {

struct AudioClipData {
  int channels = 0;                   ///< 1 or 2
  int sampleRate = 0;                 ///< Hz
  std::vector<std::int16_t> samples;  ///< frames × channels

  int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  /// s
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f; }
};

/// Reads a .wav or .ogg file (by content, not by name). Empty string, or the
/// error naming the file and what is wrong with it.
std::string loadAudioClip(const std::string& path, AudioClipData& out);
/// The same from bytes in memory; `name` is used in the error.
std::string decodeAudioClip(const std::vector<std::uint8_t>& bytes, const std::string& name, AudioClipData& out);

}  // namespace wh
