#pragma once
// Triangle meshes on the CPU side: the primitives of MeshRenderer and what
// the glTF loader reads. Front faces wind clockwise seen from outside (the
// world is left-handed), i.e. cross(b − a, c − a) points outwards.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wh {

struct Vertex {
  Vec3 position{0};  ///< m, mesh-local
  Vec3 normal{0, 1, 0};
  Vec2 uv{0};
  Vec4 color{1, 1, 1, 1};  ///< rgba 0..1, multiplied with the material colour
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  ///< three per triangle

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  /// Appends another mesh, its vertices moved by `transform` (normals follow).
  void append(const MeshData& other, const Mat4& transform = Mat4(1.0f));
  void boundsOf(Vec3& lo, Vec3& hi) const;
};

/// RGBA8 rows top to bottom.
struct ImageData {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

/// One drawable part of a loaded model: a mesh with its own material colour
/// and (optional) base-colour picture.
struct ModelPart {
  MeshData mesh;
  Vec4 baseColor{1, 1, 1, 1};
  std::shared_ptr<const ImageData> image;  ///< null: untextured
  bool blend = false;                      ///< alpha blending (glTF alphaMode BLEND)
};

struct ModelData {
  std::vector<ModelPart> parts;
};

/// Unit primitives centred on the origin, each inside the cube −0.5..0.5:
/// "box"; "sphere" (diameter 1); "cylinder", "cone" (along Y, diameter 1,
/// height 1, the cone's tip up); "capsule" (along Y, diameter 0.5, height 1
/// end to end); "plane" (1×1 in X/Z facing +Y); "quad" (1×1 in X/Y facing −Z,
/// i.e. towards a camera that looks along +Z). Names are case-insensitive.
/// Returns false (and leaves `out` empty) for a name that is none of these.
bool makePrimitiveMesh(const std::string& name, MeshData& out);

/// Reads a .gltf or .glb file: every mesh primitive of the default scene
/// (triangles only), node transforms applied, turned into the left-handed world
/// (X mirrored). Returns an empty string or the error naming the file.
std::string loadGltfModel(const std::string& path, ModelData& out);

}  // namespace wh
