#pragma once
// A TrueType font (.ttf or the first face of a .ttc) read with stb_truetype,
// with a glyph cache in one single-channel texture. Glyphs are rasterised on
// first use at the pixel size asked for (rounded), so any Latin or Chinese
// text can be drawn without baking a whole script up front. Also serves as
// the 2D layer's FontMetrics, so layout measures with the font that draws.
#include "engine/platform/gl/GlResources.h"
#include "engine/ui/FontMetrics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace wh {

struct GlyphQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< px relative to the pen on the baseline, y down
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float advance = 0;  ///< px
};

class TrueTypeFont : public FontMetrics {
 public:
  TrueTypeFont();
  ~TrueTypeFont() override;

  /// Reads the font file; empty string or the error naming the file.
  std::string load(const std::string& path);
  bool loaded() const { return !data_.empty(); }
  const std::string& path() const { return path_; }
  /// The first of the usual system fonts with Chinese glyphs that exists, else "".
  static std::string findSystemFont();

  float advance(char32_t codePoint, float fontSize) const override;
  float lineHeight(float fontSize) const override;
  /// px from the top of a line to its baseline.
  float ascent(float fontSize) const;

  /// Quad of a glyph in the atlas (rasterised now if new). False when the
  /// atlas had to be emptied to make room: glyphs fetched before are stale,
  /// so the caller draws what it has batched and fetches again.
  bool glyph(char32_t codePoint, float fontSize, GlyphQuad& out);
  /// The atlas texture (GL_R8), uploading glyphs added since the last call.
  unsigned texture();
  void destroyTexture();

 private:
  struct Info;
  struct Cached {
    GlyphQuad q;
  };
  float scale(float fontSize) const;
  void resetAtlas();

  std::string path_;
  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  float unitsPerEm_ = 1;
  mutable std::unordered_map<char32_t, float> advanceUnits_;
  std::unordered_map<std::uint64_t, Cached> glyphs_;
  static constexpr int kAtlasSize = 1024;
  std::vector<std::uint8_t> atlas_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool dirty_ = true;
  unsigned tex_ = 0;
};

}  // namespace wh
