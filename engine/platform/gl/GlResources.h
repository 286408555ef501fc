#pragma once
// Small owners of OpenGL objects: programs, meshes, streamed vertex buffers,
// textures and render targets. All need the context current; destroy() must
// run before the context goes.
#include "engine/platform/gl/MeshData.h"

#include <string>
#include <unordered_map>

namespace wh {

class ShaderProgram {
 public:
  /// Compiles and links; returns an empty string or the driver's log.
  std::string build(const char* vertexSource, const char* fragmentSource);
  void destroy();
  void use() const;
  /// Uniform location, cached; −1 for a uniform the program does not use.
  int loc(const char* name);
  unsigned id() const { return id_; }

 private:
  unsigned id_ = 0;
  std::unordered_map<std::string, int> locations_;
};

/// A mesh in GPU buffers, drawn as indexed triangles. The vertex layout is
/// Vertex's: 0 position, 1 normal, 2 uv, 3 colour.
struct GpuMesh {
  unsigned vao = 0, vbo = 0, ebo = 0;
  int indexCount = 0;
  Vec3 boundsMin{0}, boundsMax{0};
  void upload(const MeshData& mesh);
  void draw() const;
  void drawRange(int firstIndex, int count) const;
  void destroy();
};

/// Vertices rewritten every frame (lines, particles, the 2D layer).
class StreamBuffer {
 public:
  void upload(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
  void drawRange(int firstIndex, int count) const;
  void destroy();

 private:
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  std::size_t vboBytes_ = 0, eboBytes_ = 0;
};

struct GlTexture {
  unsigned id = 0;
  int width = 0, height = 0;
  /// RGBA8 rows top to bottom; mipmapped and repeating when asked.
  void upload(int w, int h, const std::uint8_t* rgba, bool mipmaps, bool repeat);
  void destroy();
};

/// A colour texture with a depth buffer that cameras draw into.
struct RenderTarget {
  unsigned fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  bool create(int w, int h);
  void destroy();
};

}  // namespace wh
