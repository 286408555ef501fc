/*
 * Turns a UiDrawList into as few OpenGL draws as its order allows. render walks the primitives and
 * appends quads to one shared vertex and index batch. setState and applyClip flush that batch
 * before the texture, shader mode or scissor changes, so quads are drawn under the state they were
 * queued for; a primitive must therefore set its state before it adds quads. Picture textures are
 * kept by id across frames and dropped after going undrawn for a while.
 */
#include "engine/platform/gl/UiRenderer.h"

#include "engine/platform/gl/GlApi.h"
#include "engine/platform/gl/Shaders.h"
#include "engine/platform/gl/TrueTypeFont.h"

#include <cmath>

namespace wh {

using namespace gl;

namespace {
constexpr std::int64_t kForgetPictureAfterFrames = 300;
}

std::string UiRenderer::init() { return program_.build(shaders::kUiVertex, shaders::kUiFragment); }

// The GL context must still be current, since the textures, buffers and program are deleted
// through it.
void UiRenderer::shutdown() {
  for (auto& [id, p] : pictures_) p.tex.destroy();
  pictures_.clear();
  stream_.destroy();
  program_.destroy();
}

// Mode 0 is plain colour, 1 a picture, 2 the font atlas. Ten rects in a row stay one draw; rect,
// text, rect makes three.
void UiRenderer::setState(unsigned tex, int mode) {
  if (tex == curTex_ && mode == curMode_) return;
  flush();
  curTex_ = tex;
  curMode_ = mode;
}

// glUniform1i writes to the program in use, so this relies on render having called program_.use().
// Indices count from the start of vertices_, so both are emptied together.
void UiRenderer::flush() {
  if (indices_.empty()) return;
  stream_.upload(vertices_, indices_);
  glUniform1i(program_.loc("uTexMode"), curMode_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, curTex_);
  stream_.drawRange(0, static_cast<int>(indices_.size()));
  ++drawCalls_;
  vertices_.clear();
  indices_.clear();
}

// The top of the stack is already cut to its parents, so it alone decides the scissor.
void UiRenderer::applyClip() {
  flush();
  if (clips_.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const UiRect& r = clips_.back();
  glEnable(GL_SCISSOR_TEST);
  // Rounds outwards so that partly covered pixels stay visible: y 10.5 with height 20 covers rows
  // 10 to 31, which in a 600 px high window becomes a scissor at 569, 21 rows high.
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
  // GL's scissor counts rows from the bottom.
  glScissor(x0, height_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Corners go round the outline, not in Z order, and are split along the diagonal from corner 0 to
// 2: with 8 vertices queued the indices are 8, 9, 10 and 8, 10, 11.
void UiRenderer::addQuad(const float x[4], const float y[4], const float u[4], const float v[4], const UiColor& c) {
  auto b = static_cast<std::uint32_t>(vertices_.size());
  Vec4 col(c.r, c.g, c.b, c.a);
  for (int i = 0; i < 4; ++i) vertices_.push_back({Vec3(x[i], y[i], 0), Vec3(0, 0, 1), Vec2(u[i], v[i]), col});
  indices_.insert(indices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

// Returns 0 for a picture with no area or too few pixel bytes; the caller then draws the quad in
// plain colour.
unsigned UiRenderer::pictureTexture(const Picture& pic) {
  PictureTexture& pt = pictures_[pic.id];
  pt.lastUsed = frame_;
  std::size_t need = static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height) * 4;
  if (pic.width <= 0 || pic.height <= 0 || pic.pixels.size() < need) return 0;
  // A new entry starts at version 0, which a picture may also have, so the missing texture id is
  // tested as well.
  if (!pt.tex.id || pt.version != pic.version) {
    pt.tex.upload(pic.width, pic.height, pic.pixels.data(), false, false);
    pt.version = pic.version;
  }
  return pt.tex.id;
}

void UiRenderer::addText(const UiPrimitive& p, TrueTypeFont& font) {
  if (p.text.empty()) return;
  float size = p.fontSize;
  std::vector<std::string> lines;
  if (p.wrap && p.rect.w > 0) {
    lines = font.breakLines(p.text, size, p.rect.w);
  } else {
    // Splits at line feeds only. Empty lines are kept and count towards the height: "a\n" gives
    // "a" and "".
    std::size_t start = 0;
    for (;;) {
      std::size_t nl = p.text.find('\n', start);
      lines.push_back(p.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
  }
  float lh = font.lineHeight(size);
  float total = lh * static_cast<float>(lines.size());
  // align counts row by row through a 3 × 3 grid: 5 gives column 2 and row 1, so right-aligned and
  // vertically centred.
  int col = static_cast<int>(p.align) % 3, row = static_cast<int>(p.align) / 3;
  float y = p.rect.y;
  if (row == 1) y += (p.rect.h - total) * 0.5f;
  if (row == 2) y += p.rect.h - total;
  float baseline = y + font.ascent(size);
  unsigned tex = font.texture();
  setState(tex, 2);
  for (const std::string& line : lines) {
    std::u32string cps = decodeUtf8(line);
    float w = 0;
    for (char32_t c : cps) w += font.advance(c, size);
    float x = p.rect.x;
    if (col == 1) x += (p.rect.w - w) * 0.5f;
    if (col == 2) x += p.rect.w - w;
    x = std::round(x);
    // Only the drawn position is rounded; baseline keeps its fraction so the error does not add
    // up. With a line height of 18.4, baselines 20, 38.4 and 56.8 land on 20, 38 and 57.
    float by = std::round(baseline);
    for (char32_t c : cps) {
      GlyphQuad g;
      font.glyph(c, size, g);
      // A glyph without width, such as a space, adds no quad but still moves the pen.
      if (g.x1 > g.x0) {
        float qx[4] = {x + g.x0, x + g.x1, x + g.x1, x + g.x0};
        float qy[4] = {by + g.y0, by + g.y0, by + g.y1, by + g.y1};
        float qu[4] = {g.u0, g.u1, g.u1, g.u0};
        float qv[4] = {g.v0, g.v0, g.v1, g.v1};
        addQuad(qx, qy, qu, qv, p.color);
      }
      x += font.advance(c, size);
    }
    baseline += lh;
  }
  // Glyphs added while laying out reach the texture before the batch is drawn.
  unsigned after = font.texture();
  if (after != tex) setState(after, 2);
}

void UiRenderer::render(const UiDrawList& list, int width, int height, TrueTypeFont* font) {
  drawCalls_ = 0;
  ++frame_;
  width_ = width;
  height_ = height;
  if (!program_.id()) return;
  if (!list.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending over an opaque target keeps it opaque: 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(program_.loc("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program_.loc("uTex"), 0);
    curTex_ = 0;
    curMode_ = 0;
    // Pushes left without a pop by the previous list must not clip this one.
    clips_.clear();
    for (const UiPrimitive& p : list.items()) {
      switch (p.kind) {
        case UiPrimitiveKind::Rect: {
          setState(curMode_ == 0 ? curTex_ : 0, 0);
          float x[4] = {p.rect.x, p.rect.x + p.rect.w, p.rect.x + p.rect.w, p.rect.x};
          float y[4] = {p.rect.y, p.rect.y, p.rect.y + p.rect.h, p.rect.y + p.rect.h};
          float u[4] = {0, 0, 0, 0};
          addQuad(x, y, u, u, p.color);
          break;
        }
        case UiPrimitiveKind::Quad: {
          unsigned tex = p.picture ? pictureTexture(*p.picture) : 0;
          setState(tex, tex ? 1 : 0);
          if (p.hasCorners) {
            addQuad(p.cx, p.cy, p.cu, p.cv, p.color);
          } else {
            float x[4] = {p.rect.x, p.rect.x + p.rect.w, p.rect.x + p.rect.w, p.rect.x};
            float y[4] = {p.rect.y, p.rect.y, p.rect.y + p.rect.h, p.rect.y + p.rect.h};
            float u[4] = {p.u0, p.u1, p.u1, p.u0};
            float v[4] = {p.v0, p.v0, p.v1, p.v1};
            addQuad(x, y, u, v, p.color);
          }
          break;
        }
        case UiPrimitiveKind::Text:
          if (font) addText(p, *font);
          break;
        case UiPrimitiveKind::Line: {
          setState(curMode_ == 0 ? curTex_ : 0, 0);
          float dx = p.x1 - p.x0, dy = p.y1 - p.y0;
          float len = std::sqrt(dx * dx + dy * dy);
          if (len <= 0) break;
          // (nx, ny) is the line's normal, half the thickness long: from (0, 0) to (10, 0) with
          // thickness 2 it is (0, 1), so the quad spans y -1 to 1.
          float nx = -dy / len * p.thickness * 0.5f, ny = dx / len * p.thickness * 0.5f;
          float x[4] = {p.x0 + nx, p.x1 + nx, p.x1 - nx, p.x0 - nx};
          float y[4] = {p.y0 + ny, p.y1 + ny, p.y1 - ny, p.y0 - ny};
          float u[4] = {0, 0, 0, 0};
          addQuad(x, y, u, u, p.color);
          break;
        }
        case UiPrimitiveKind::ClipPush: {
          UiRect r = p.rect;
          if (!clips_.empty()) {
            const UiRect& c = clips_.back();
            float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
            float x1 = std::min(r.x + r.w, c.x + c.w), y1 = std::min(r.y + r.h, c.y + c.h);
            r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
          }
          // Stored after the intersection, so a pop brings back the parent's clip without
          // recomputing it.
          clips_.push_back(r);
          applyClip();
          break;
        }
        case UiPrimitiveKind::ClipPop:
          if (!clips_.empty()) clips_.pop_back();
          applyClip();
          break;
      }
    }
    // The last batch still needs the scissor and blending, so it is drawn before they go off. A
    // scissor left on would also limit later clears.
    flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
  }
  // Runs for an empty list too. A picture last drawn in frame 10 survives frame 310 and is dropped
  // in frame 311.
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (frame_ - it->second.lastUsed > kForgetPictureAfterFrames) {
      it->second.tex.destroy();
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace wh
