/*
 * Wraps GL object names in small types that create, fill, bind and delete them. A name of 0 means
 * that nothing is held, which lets the destroy methods run repeatedly and the draw methods return
 * early. Meshes and stream buffers share one vertex layout, recorded in a vertex array object, so
 * drawing needs only that object bound. Meshes are rebuilt on each upload, while stream buffers
 * and textures keep their names and replace the contents. Bindings are context state, and several
 * methods leave theirs changed on return.
 */
#include "engine/platform/gl/GlResources.h"

#include "engine/platform/gl/GlApi.h"

#include <cstddef>

namespace wh {

using namespace gl;

namespace {

// Returns the shader's name, or 0 with err filled and the failed shader already deleted, so a
// caller cleans up only shaders it actually received.
unsigned compile(GLenum kind, const char* src, std::string& err) {
  unsigned s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  int ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    // The zeroed buffer and the size of 2047 keep the text terminated even if the driver writes
    // nothing; longer logs are cut.
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    err = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Both a vertex array and the vertex buffer must be bound first: each glVertexAttribPointer call
// stores the buffer bound at that moment in the bound vertex array. The numbers 0 to 3 must match
// the attribute locations in the shaders.
void setLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
}

}  // namespace

// The old program goes first, so after a failed build id() is 0 rather than the previous program.
std::string ShaderProgram::build(const char* vs, const char* fs) {
  destroy();
  std::string err;
  unsigned v = compile(GL_VERTEX_SHADER, vs, err);
  if (!v) return err;
  unsigned f = compile(GL_FRAGMENT_SHADER, fs, err);
  if (!f) {
    glDeleteShader(v);
    return err;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  glLinkProgram(id_);
  // Attached shaders are only marked for deletion here; GL frees them when the program itself is
  // deleted, so the program is their sole owner from now on.
  glDeleteShader(v);
  glDeleteShader(f);
  int ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(id_, sizeof log - 1, nullptr, log);
    destroy();
    return std::string("link: ") + log;
  }
  return {};
}

void ShaderProgram::destroy() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  // Locations belong to one linked program, so a rebuilt program must not find the old ones.
  locations_.clear();
}

void ShaderProgram::use() const { glUseProgram(id_); }

int ShaderProgram::loc(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int l = glGetUniformLocation(id_, name);
  // A result of −1 is cached as well, so an unused uniform costs one driver query; GL ignores
  // uniform writes to −1.
  locations_.emplace(name, l);
  return l;
}

void GpuMesh::upload(const MeshData& mesh) {
  destroy();
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &ebo);
  // The element buffer binding is part of the vertex array's state, so this must happen while vao
  // is bound; draw() then finds the indices without binding ebo.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  setLayout();
  // Unbinding keeps a later element buffer binding elsewhere from replacing the one recorded in
  // this mesh.
  glBindVertexArray(0);
  indexCount = static_cast<int>(mesh.indices.size());
  mesh.boundsOf(boundsMin, boundsMax);
}

void GpuMesh::draw() const {
  if (!vao || indexCount == 0) return;
  glBindVertexArray(vao);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

void GpuMesh::drawRange(int firstIndex, int count) const {
  if (!vao || count <= 0) return;
  glBindVertexArray(vao);
  // With an element buffer bound, the last argument is a byte offset, not an address: firstIndex 6
  // gives 6 * 4 = 24. The caller keeps firstIndex + count within indexCount.
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t)));
}

void GpuMesh::destroy() {
  if (ebo) glDeleteBuffers(1, &ebo);
  if (vbo) glDeleteBuffers(1, &vbo);
  if (vao) glDeleteVertexArrays(1, &vao);
  vao = vbo = ebo = 0;
  indexCount = 0;
}

// Objects and layout are made once, on the first upload; later calls only replace the contents, so
// the recorded attribute pointers stay valid.
void StreamBuffer::upload(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    setLayout();
  }
  // Needed before the index upload, which would otherwise go to the element buffer of whichever
  // vertex array was bound last.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  std::size_t vb = vertices.size() * sizeof(Vertex), ib = indices.size() * sizeof(std::uint32_t);
  // Grow by doubling; otherwise orphan and refill so the driver need not wait.
  if (vb > vboBytes_) vboBytes_ = std::max<std::size_t>(vb, vboBytes_ * 2);
  // The whole capacity is reallocated, not just the bytes in use. With 1000 bytes held, a need of
  // 1200 grows to 2000, a need of 5000 grows to 5000, and a need of 300 stays at 1000.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  if (vb) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), vertices.data());
  if (ib > eboBytes_) eboBytes_ = std::max<std::size_t>(ib, eboBytes_ * 2);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(eboBytes_), nullptr, GL_STREAM_DRAW);
  if (ib) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), indices.data());
}

void StreamBuffer::drawRange(int firstIndex, int count) const {
  if (!vao_ || count <= 0) return;
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t)));
}

void StreamBuffer::destroy() {
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = ebo_ = 0;
  // Capacity must fall to 0 with the buffers, as the next upload starts from new ones.
  vboBytes_ = eboBytes_ = 0;
}

void GlTexture::upload(int w, int h, const std::uint8_t* rgba, bool mipmaps, bool repeat) {
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Source rows are tightly packed. A leftover alignment of 8 would make GL read a 3-pixel row of
  // 12 bytes as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The minifying filter must suit the levels present: GL's default expects mipmaps, and a texture
  // without them would be incomplete and not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  width = w;
  height = h;
}

void GlTexture::destroy() {
  if (id) glDeleteTextures(1, &id);
  id = 0;
}

// The colour texture can be sampled afterwards, while depth and stencil share one renderbuffer
// that only serves drawing. Contents are undefined until the first clear or draw.
bool RenderTarget::create(int w, int h) {
  destroy();
  width = w;
  height = h;
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The default framebuffer is bound on return, whatever was bound before, so a caller in the
  // middle of another target must bind it again.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) destroy();
  return ok;
}

void RenderTarget::destroy() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (depth) glDeleteRenderbuffers(1, &depth);
  if (color) glDeleteTextures(1, &color);
  fbo = depth = color = 0;
}

}  // namespace wh
