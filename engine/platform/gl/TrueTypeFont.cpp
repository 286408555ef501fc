/*
 * Measures text and rasterises glyphs from a TrueType file with stb_truetype. Loading a font sets
 * the metrics and empties the atlas; glyph() then draws each new character and size into a
 * single-channel picture in memory, and texture() uploads that picture when it has changed. Ask
 * for the glyphs of a text before the texture, so that the upload includes them. Until a font is
 * loaded, advances and line heights come from FontMetrics.
 */
#include "engine/platform/gl/TrueTypeFont.h"

#include "engine/platform/gl/GlApi.h"

#include <stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace wh {

using namespace gl;

struct TrueTypeFont::Info {
  stbtt_fontinfo font;
};

TrueTypeFont::TrueTypeFont() : info_(std::make_unique<Info>()) {}
// Defined here, where Info is complete, because unique_ptr needs the full type to delete it.
TrueTypeFont::~TrueTypeFont() = default;

// The first existing path wins, so the order is the preference; empty if none exists. The
// error_code overload keeps an unreadable path from throwing.
std::string TrueTypeFont::findSystemFont() {
  for (const char* p :
       {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    std::error_code ec;
    if (std::filesystem::exists(p, ec)) return p;
  }
  return {};
}

std::string TrueTypeFont::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open font " + path;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Index 0 picks the first font of a .ttc collection.
  int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info_->font, bytes.data(), offset)) return path + ": not a TrueType font";
  data_ = std::move(bytes);
  // stb keeps a pointer into the bytes; they moved, so initialise again on the final buffer.
  stbtt_InitFont(&info_->font, data_.data(), offset);
  path_ = path;
  stbtt_GetFontVMetrics(&info_->font, &ascent_, &descent_, &lineGap_);
  float s = stbtt_ScaleForMappingEmToPixels(&info_->font, 1.0f);
  // The scale for a 1-pixel em is the inverse of the units per em.
  unitsPerEm_ = s > 0 ? 1.0f / s : 1.0f;
  advanceUnits_.clear();
  resetAtlas();
  return {};
}

float TrueTypeFont::scale(float fontSize) const { return fontSize / unitsPerEm_; }

// Caches advances in font units, so one entry serves every size: 500 units in a 1000-unit em at
// size 20 give 10 pixels.
float TrueTypeFont::advance(char32_t c, float fontSize) const {
  if (!loaded()) return FontMetrics::advance(c, fontSize);
  auto it = advanceUnits_.find(c);
  if (it == advanceUnits_.end()) {
    int adv = 0, lsb = 0;
    if (stbtt_FindGlyphIndex(&info_->font, static_cast<int>(c)) == 0)
      return FontMetrics::advance(c, fontSize);  // no glyph: keep the layout's guess
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(c), &adv, &lsb);
    it = advanceUnits_.emplace(c, static_cast<float>(adv)).first;
  }
  return it->second * scale(fontSize);
}

float TrueTypeFont::lineHeight(float fontSize) const {
  if (!loaded()) return FontMetrics::lineHeight(fontSize);
  // Descent is negative below the baseline, so subtracting it adds its depth.
  return static_cast<float>(ascent_ - descent_ + lineGap_) * scale(fontSize);
}

float TrueTypeFont::ascent(float fontSize) const {
  if (!loaded()) return fontSize * 0.9f;
  return static_cast<float>(ascent_) * scale(fontSize);
}

void TrueTypeFont::resetAtlas() {
  atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  glyphs_.clear();
  // Starts at 1 to leave an empty border texel.
  penX_ = penY_ = 1;
  rowHeight_ = 0;
  dirty_ = true;
}

bool TrueTypeFont::glyph(char32_t c, float fontSize, GlyphQuad& out) {
  int px = std::clamp(static_cast<int>(std::lround(fontSize)), 4, 160);
  // The size is at most 160 and fits the low 8 bits, so keys cannot collide: 'A' (65) at 16 pixels
  // gives 65 * 256 + 16 = 16656.
  std::uint64_t key = (static_cast<std::uint64_t>(c) << 8) | static_cast<std::uint64_t>(px);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) {
    out = it->second.q;
    return true;
  }
  GlyphQuad q;
  q.advance = advance(c, static_cast<float>(px));
  if (!loaded()) {
    out = q;
    return true;
  }
  float s = scale(static_cast<float>(px));
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(&info_->font, static_cast<int>(c), s, s, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  bool reset = false;
  if (w > 0 && h > 0) {
    // Glyphs fill rows from left to right; the extra texel between them keeps linear filtering
    // from picking up a neighbour.
    if (penX_ + w + 1 > kAtlasSize) {
      penX_ = 1;
      penY_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kAtlasSize) {
      resetAtlas();
      reset = true;
    }
    stbtt_MakeCodepointBitmap(&info_->font, atlas_.data() + static_cast<std::size_t>(penY_) * kAtlasSize + penX_, w, h,
                              kAtlasSize, s, s, static_cast<int>(c));
    q.x0 = static_cast<float>(x0);
    q.y0 = static_cast<float>(y0);
    q.x1 = static_cast<float>(x1);
    q.y1 = static_cast<float>(y1);
    const float inv = 1.0f / kAtlasSize;
    q.u0 = static_cast<float>(penX_) * inv;
    q.v0 = static_cast<float>(penY_) * inv;
    q.u1 = static_cast<float>(penX_ + w) * inv;
    q.v1 = static_cast<float>(penY_ + h) * inv;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    dirty_ = true;
  }
  glyphs_[key] = {q};
  out = q;
  // False means the atlas was emptied to make room: this quad is valid, but quads handed out
  // earlier point at erased texels and must be requested again.
  return !reset;
}

// Needs a current GL context. It binds the texture only when creating or uploading, so callers
// must bind the returned name themselves.
unsigned TrueTypeFont::texture() {
  if (!tex_) {
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    dirty_ = true;
  }
  if (dirty_) {
    glBindTexture(GL_TEXTURE_2D, tex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
    dirty_ = false;
  }
  return tex_;
}

void TrueTypeFont::destroyTexture() {
  if (tex_) glDeleteTextures(1, &tex_);
  tex_ = 0;
  // The atlas stays in memory, so the next texture() call uploads it again and cached glyphs
  // remain usable.
  dirty_ = true;
}

}  // namespace wh
