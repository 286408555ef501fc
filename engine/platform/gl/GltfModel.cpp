// glTF reading: the one place that compiles tinygltf. Its pictures decode
// through stb_image from Debian's libstb (linked with Dear ImGui's package).
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>

#include "engine/platform/gl/MeshData.h"

#include <cstring>

namespace wh {
namespace {

// Reads component `comp` of element `i` of an accessor as float (normalised
// integers scaled to 0..1).
struct AccessorReader {
  // The reader keeps a reference to the model and pointers into its buffers, so the model must
  // outlive it and stay unmodified.
  const tinygltf::Model& model;
  // Set last in the constructor, once every check has passed; null marks a reader that must not be
  // read from.
  const tinygltf::Accessor* acc = nullptr;
  const unsigned char* data = nullptr;
  std::size_t stride = 0;
  int components = 0;

  // Follows accessor to buffer view to buffer, checking each index because they come from the
  // file. An index of −1, meaning absent, simply leaves ok() false.
  AccessorReader(const tinygltf::Model& m, int index) : model(m) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return;
    const auto& a = m.accessors[static_cast<std::size_t>(index)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) return;
    const auto& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) return;
    const auto& buf = m.buffers[static_cast<std::size_t>(view.buffer)];
    components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    int compSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (components <= 0 || compSize <= 0) return;
    // Interleaved data has a stride larger than one element; the fallback is tightly packed, such
    // as 3 * 4 = 12 bytes for a float position.
    stride = a.ByteStride(view) > 0 ? static_cast<std::size_t>(a.ByteStride(view))
                                    : static_cast<std::size_t>(components * compSize);
    std::size_t begin = view.byteOffset + a.byteOffset;
    // The last element needs only its own size, not a full stride. Three float positions at offset
    // 12 with stride 32 need 12 + 32 * 2 + 12 = 88 bytes; counting three full strides would reject
    // valid interleaved buffers.
    std::size_t need =
        a.count == 0 ? 0 : begin + stride * (a.count - 1) + static_cast<std::size_t>(components * compSize);
    if (need > buf.data.size()) return;
    acc = &a;
    data = buf.data.data() + begin;
  }
  bool ok() const { return acc != nullptr; }
  std::size_t count() const { return acc ? acc->count : 0; }

  // Does no bounds check: the caller makes sure that ok() is true, i is below count() and comp is
  // below components. Component types without a case read as 0.
  float get(std::size_t i, int comp) const {
    const unsigned char* p = data + i * stride;
    switch (acc->componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        // Copied with memcpy because file data need not be aligned for a float.
        std::memcpy(&f, p + comp * 4, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        // A normalised byte of 51 becomes 51 / 255 = 0.2; without the flag it stays 51.
        return static_cast<float>(p[comp]) / (acc->normalized ? 255.0f : 1.0f);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p + comp * 2, 2);
        return static_cast<float>(v) / (acc->normalized ? 65535.0f : 1.0f);
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p + comp * 4, 4);
        return static_cast<float>(v);
      }
      default: return 0;
    }
  }
  // Reads whole numbers directly, since a float cannot hold every 32-bit index exactly above
  // 16777216.
  std::uint32_t index(std::size_t i) const {
    const unsigned char* p = data + i * stride;
    switch (acc->componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[0];
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
      default: return 0;
    }
  }
};

// A node carries either a full matrix or separate translation, rotation and scale; absent parts
// keep their identity values.
Mat4 nodeMatrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    Mat4 m(1.0f);
    // Both glTF and glm store columns first, so element 12, the X translation, lands in m[3][0].
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(n.matrix[static_cast<std::size_t>(c * 4 + r)]);
    return m;
  }
  Vec3 t(0), s(1);
  Quat q(1, 0, 0, 0);
  if (n.translation.size() == 3) t = Vec3(n.translation[0], n.translation[1], n.translation[2]);
  if (n.scale.size() == 3) s = Vec3(n.scale[0], n.scale[1], n.scale[2]);
  // glTF stores quaternions as x, y, z, w, while the constructor takes w first.
  if (n.rotation.size() == 4)
    q = Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
             static_cast<float>(n.rotation[2]));
  // Applied right to left: scale, then rotation, then translation.
  return glm::translate(Mat4(1.0f), t) * glm::mat4_cast(q) * glm::scale(Mat4(1.0f), s);
}

// The cache is indexed by source image, not by texture, so textures that share a picture share one
// ImageData. It must have one slot per model image. Null means no usable picture, and the part is
// still kept.
std::shared_ptr<const ImageData> imageOf(const tinygltf::Model& m, int textureIndex,
                                         std::vector<std::shared_ptr<const ImageData>>& cache) {
  if (textureIndex < 0 || textureIndex >= static_cast<int>(m.textures.size())) return nullptr;
  int src = m.textures[static_cast<std::size_t>(textureIndex)].source;
  if (src < 0 || src >= static_cast<int>(m.images.size())) return nullptr;
  auto& slot = cache[static_cast<std::size_t>(src)];
  if (slot) return slot;
  const auto& img = m.images[static_cast<std::size_t>(src)];
  if (img.width <= 0 || img.height <= 0 || img.bits != 8 || img.component < 1 || img.component > 4) return nullptr;
  auto out = std::make_shared<ImageData>();
  out->width = img.width;
  out->height = img.height;
  std::size_t n = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height);
  if (img.image.size() < n * static_cast<std::size_t>(img.component)) return nullptr;
  out->pixels.resize(n * 4);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char* s = &img.image[i * static_cast<std::size_t>(img.component)];
    unsigned char* d = &out->pixels[i * 4];
    // Widens to RGBA: one component is grey, two are grey and alpha, three are RGB. A grey-alpha
    // pixel (200, 128) becomes (200, 200, 200, 128), and images without alpha get 255.
    d[0] = s[0];
    d[1] = img.component >= 3 ? s[1] : s[0];
    d[2] = img.component >= 3 ? s[2] : s[0];
    d[3] = img.component == 4 ? s[3] : (img.component == 2 ? s[1] : 255);
  }
  slot = out;
  return slot;
}

// Turns one triangle primitive into one ModelPart. Other primitive modes, and primitives without a
// readable three-component POSITION, are skipped without an error.
void addPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, const Mat4& toWorld, ModelData& out,
                  std::vector<std::shared_ptr<const ImageData>>& images) {
  // tinygltf uses −1 for a mode that was not set, and glTF's default is triangles.
  if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return;
  auto pos = prim.attributes.find("POSITION");
  if (pos == prim.attributes.end()) return;
  AccessorReader p(m, pos->second);
  if (!p.ok() || p.components != 3) return;
  auto find = [&](const char* name) {
    auto it = prim.attributes.find(name);
    // A missing attribute becomes index −1, which gives a reader whose ok() is false.
    return AccessorReader(m, it == prim.attributes.end() ? -1 : it->second);
  };
  AccessorReader nrm = find("NORMAL"), uv = find("TEXCOORD_0"), col = find("COLOR_0");
  MeshData mesh;
  mesh.vertices.resize(p.count());
  for (std::size_t i = 0; i < p.count(); ++i) {
    Vertex& v = mesh.vertices[i];
    v.position = Vec3(p.get(i, 0), p.get(i, 1), p.get(i, 2));
    // Optional attributes are used only if they have one element per position, which keeps i in
    // range for their readers; otherwise the Vertex defaults remain.
    if (nrm.ok() && nrm.count() == p.count()) v.normal = Vec3(nrm.get(i, 0), nrm.get(i, 1), nrm.get(i, 2));
    if (uv.ok() && uv.count() == p.count()) v.uv = Vec2(uv.get(i, 0), uv.get(i, 1));
    if (col.ok() && col.count() == p.count())
      v.color = Vec4(col.get(i, 0), col.get(i, 1), col.get(i, 2), col.components == 4 ? col.get(i, 3) : 1.0f);
  }
  AccessorReader idx(m, prim.indices);
  if (idx.ok()) {
    // The bound drops an incomplete last triangle: 7 indices give two triangles and the seventh is
    // ignored.
    for (std::size_t i = 0; i + 2 < idx.count(); i += 3) {
      std::uint32_t a = idx.index(i), b = idx.index(i + 1), c = idx.index(i + 2);
      // One bad index drops the whole triangle, so the normals below can index the vertices
      // unchecked.
      if (a >= p.count() || b >= p.count() || c >= p.count()) continue;
      mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
  } else {
    // Without indices, each run of three vertices forms a triangle.
    for (std::uint32_t i = 0; i + 2 < p.count(); i += 3) mesh.indices.insert(mesh.indices.end(), {i, i + 1, i + 2});
  }
  if (!nrm.ok()) {  // smooth normals from the faces
    for (auto& v : mesh.vertices) v.normal = Vec3(0);
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      Vertex &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
             &c = mesh.vertices[mesh.indices[i + 2]];
      // The cross product is left unnormalised on purpose of the sum: its length is twice the
      // triangle's area, so large faces weigh more. Only faces that share a vertex through the
      // indices are blended; unindexed triangles come out flat.
      Vec3 n = cross(b.position - a.position, c.position - a.position);
      a.normal += n, b.normal += n, c.normal += n;
    }
    for (auto& v : mesh.vertices) v.normal = normalized(v.normal);
  }
  // The mirror multiplies from the left, so it acts after the node transform: a point placed at
  // (2, 1, 0) ends at (−2, 1, 0).
  ModelPart part;
  // Right-handed glTF into the left-handed world: mirror X (append() keeps the winding).
  part.mesh.append(mesh, glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)) * toWorld);
  if (prim.material >= 0 && prim.material < static_cast<int>(m.materials.size())) {
    const auto& mat = m.materials[static_cast<std::size_t>(prim.material)];
    const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4) part.baseColor = Vec4(f[0], f[1], f[2], f[3]);
    part.image = imageOf(m, mat.pbrMetallicRoughness.baseColorTexture.index, images);
    // Only BLEND counts as blended; OPAQUE and MASK both leave it false.
    part.blend = mat.alphaMode == "BLEND";
  }
  out.parts.push_back(std::move(part));
}

// Visits a node before its children, passing the accumulated matrix down. A mesh used by two nodes
// yields separate parts, each with its own placement baked in.
void walk(const tinygltf::Model& m, int nodeIndex, const Mat4& parent, ModelData& out,
          std::vector<std::shared_ptr<const ImageData>>& images, int depth) {
  // The depth limit ends the recursion if a file's child links form a loop; nodes more than 64
  // levels below a root are left out.
  if (nodeIndex < 0 || nodeIndex >= static_cast<int>(m.nodes.size()) || depth > 64) return;
  const auto& n = m.nodes[static_cast<std::size_t>(nodeIndex)];
  Mat4 world = parent * nodeMatrix(n);
  if (n.mesh >= 0 && n.mesh < static_cast<int>(m.meshes.size()))
    for (const auto& prim : m.meshes[static_cast<std::size_t>(n.mesh)].primitives)
      addPrimitive(m, prim, world, out, images);
  for (int c : n.children) walk(m, c, world, out, images, depth + 1);
}

}  // namespace

// Clears out first, so a file that cannot be read leaves an empty model rather than the previous
// one.
std::string loadGltfModel(const std::string& path, ModelData& out) {
  out = ModelData{};
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string err, warn;
  // The choice rests on the file name alone, and only these two spellings select the binary
  // reader.
  bool binary = path.size() >= 4 &&
                (path.compare(path.size() - 4, 4, ".glb") == 0 || path.compare(path.size() - 4, 4, ".GLB") == 0);
  bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                   : loader.LoadASCIIFromFile(&model, &err, &warn, path);
  if (!ok) return path + ": cannot read the glTF model: " + (err.empty() ? "unknown error" : err);
  // One empty slot per image, filled on first use; the parts share ownership, so the pictures
  // outlive this local cache and the tinygltf model.
  std::vector<std::shared_ptr<const ImageData>> images(model.images.size());
  // A file that names no default scene shows its first one.
  int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
  if (sceneIndex < static_cast<int>(model.scenes.size())) {
    for (int n : model.scenes[static_cast<std::size_t>(sceneIndex)].nodes) walk(model, n, Mat4(1.0f), out, images, 0);
  } else {
    // With no scene to list the roots, every node that is nobody's child counts as a root.
    // Starting from all nodes instead would add child meshes twice, once without their parents'
    // transforms.
    std::vector<bool> isChild(model.nodes.size(), false);
    for (const auto& n : model.nodes)
      for (int c : n.children)
        if (c >= 0 && c < static_cast<int>(isChild.size())) isChild[static_cast<std::size_t>(c)] = true;
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
      if (!isChild[i]) walk(model, static_cast<int>(i), Mat4(1.0f), out, images, 0);
  }
  if (out.parts.empty()) return path + ": the glTF model has no triangle meshes";
  return {};
}

}  // namespace wh
