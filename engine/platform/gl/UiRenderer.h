#pragma once
// Draws a UiDrawList over the 3D frame: rects, pictures (uploaded on first
// sight of a Picture id and again when its version moves on), text through a
// TrueTypeFont, lines, and nested clip rectangles (scissor). Primitives are
// batched until the texture or the clip changes, so list order is kept.
#include "engine/platform/gl/GlResources.h"
#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace wh {

class TrueTypeFont;

class UiRenderer {
 public:
  std::string init();
  void shutdown();
  /// `font` may be null (text is then skipped).
  void render(const UiDrawList& list, int width, int height, TrueTypeFont* font);
  int drawCalls() const { return drawCalls_; }

 private:
  struct PictureTexture {
    GlTexture tex;
    std::uint64_t version = 0;
    std::int64_t lastUsed = 0;
  };
  void flush();
  void setState(unsigned tex, int mode);
  void addQuad(const float x[4], const float y[4], const float u[4], const float v[4], const UiColor& c);
  void addText(const UiPrimitive& p, TrueTypeFont& font);
  unsigned pictureTexture(const Picture& pic);
  void applyClip();

  ShaderProgram program_;
  StreamBuffer stream_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::unordered_map<std::uint64_t, PictureTexture> pictures_;
  std::vector<UiRect> clips_;
  unsigned curTex_ = 0;
  int curMode_ = 0;
  int width_ = 0, height_ = 0;
  int drawCalls_ = 0;
  std::int64_t frame_ = 0;
};

}  // namespace wh
