/*
 * Turns sound bytes into interleaved 16-bit samples. loadAudioClip reads the whole file and hands
 * it to decodeAudioClip, which picks the decoder by the first four bytes: "OggS" goes to
 * stb_vorbis, anything else to the WAV reader. Both paths accept mono or stereo only and report
 * failure as a text that starts with the given name.
 */
#include "engine/platform/openal/AudioClipData.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace wh {
namespace {

// Assembled byte by byte because WAV is little-endian and chunk fields need not be aligned.
std::uint32_t u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Walks the chunks first and converts afterwards, so fmt and data may come in either order and
// unknown chunks are skipped. out is filled only once the format has been accepted.
std::string decodeWav(const std::vector<std::uint8_t>& b, const std::string& name, AudioClipData& out) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return name + ": not a RIFF/WAVE file";
  int format = 0, channels = 0, rate = 0, bits = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataBytes = 0;
  std::size_t pos = 12;
  while (pos + 8 <= b.size()) {
    std::uint32_t size = u32(b.data() + pos + 4);
    const std::uint8_t* body = b.data() + pos + 8;
    std::size_t avail = b.size() - pos - 8;
    if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) return name + ": truncated fmt chunk";
      format = u16(body);
      channels = u16(body + 2);
      rate = static_cast<int>(u32(body + 4));
      bits = u16(body + 14);
      // The extensible header keeps the real format code in the first two bytes of its sub-format
      // field, at offset 24.
      if (format == 0xFFFE && size >= 26 && avail >= 26) format = u16(body + 24);  // WAVE_FORMAT_EXTENSIBLE
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
      data = body;
      dataBytes = std::min<std::size_t>(size, avail);  // a truncated last chunk keeps what is there
    }
    // Chunks are padded to an even length and the size field leaves the pad byte out: a 5-byte
    // chunk moves pos on by 8 + 5 + 1 = 14.
    pos += 8 + static_cast<std::size_t>(size) + (size & 1u);
  }
  if (!format) return name + ": no fmt chunk";
  if (!data) return name + ": no data chunk";
  if (channels < 1 || channels > 2) return name + ": " + std::to_string(channels) + " channels (1 or 2 supported)";
  // Also catches rates above INT_MAX, which turned negative in the cast to int.
  if (rate <= 0) return name + ": bad sample rate";
  bool isFloat = format == 3;
  if (!(format == 1 || isFloat) || (isFloat && bits != 32) ||
      (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return name + ": unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits) + " bits";
  std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
  std::size_t count = dataBytes / bytesPerSample;
  // Drops an incomplete last frame: 7 stereo samples become 6.
  count -= count % static_cast<std::size_t>(channels);
  out.channels = channels;
  out.sampleRate = rate;
  out.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = data + i * bytesPerSample;
    std::int32_t v = 0;
    if (isFloat) {
      float f;
      std::memcpy(&f, p, 4);
      // Clamped before scaling, so values beyond ±1 saturate instead of wrapping; 0.5 becomes
      // 16384.
      v = static_cast<std::int32_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, f)) * 32767.0f));
    } else if (bits == 8) {
      // 8-bit WAV is unsigned with silence at 128: 0 gives -32768, 128 gives 0 and 255 gives
      // 32512.
      v = (static_cast<std::int32_t>(p[0]) - 128) << 8;
    } else if (bits == 16) {
      v = static_cast<std::int16_t>(u16(p));
    } else if (bits == 24) {
      // The three bytes fill the top of a 32-bit word so that the sign bit lands in place;
      // shifting down by 16 then keeps the upper 16 of the 24 bits.
      v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]) << 16 |
                                    static_cast<std::uint32_t>(p[2]) << 24) >>
          16;
    } else {
      v = static_cast<std::int32_t>(u32(p)) >> 16;
    }
    out.samples[i] = static_cast<std::int16_t>(v);
  }
  return {};
}

}  // namespace

std::string decodeAudioClip(const std::vector<std::uint8_t>& bytes, const std::string& name, AudioClipData& out) {
  out = AudioClipData{};
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &pcm);
    if (frames < 0 || !pcm) return name + ": cannot decode the Ogg Vorbis stream";
    if (channels < 1 || channels > 2) {
      std::free(pcm);
      return name + ": " + std::to_string(channels) + " channels (1 or 2 supported)";
    }
    out.channels = channels;
    out.sampleRate = rate;
    // The decoder returns frames, not samples, so the length is multiplied by the channels. The
    // buffer comes from malloc and is released with free on each path.
    out.samples.assign(pcm, pcm + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    std::free(pcm);
    return {};
  }
  return decodeWav(bytes, name, out);
}

std::string loadAudioClip(const std::string& path, AudioClipData& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out = AudioClipData{};
    return path + ": cannot open the sound file";
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodeAudioClip(bytes, path, out);
}

}  // namespace wh
