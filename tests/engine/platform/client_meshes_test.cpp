// Primitive meshes, glTF reading and material names of the window client.
#if WINDHOP_HAS_CLIENT
#include "engine/platform/gl/Materials.h"
#include "engine/platform/gl/MeshData.h"

#include <gtest/gtest.h>

#include <string>

using namespace wh;

namespace {

// Every primitive is convex (plane and quad are flat): each triangle must face
// away from the centre, i.e. wind clockwise seen from outside, and every
// vertex must lie inside the unit cube.
class PrimitiveMesh : public ::testing::TestWithParam<const char*> {};

TEST_P(PrimitiveMesh, FitsTheUnitCubeAndFacesOutwards) {
  MeshData m;
  ASSERT_TRUE(makePrimitiveMesh(GetParam(), m));
  ASSERT_GT(m.triangleCount(), 0);
  Vec3 lo, hi;
  m.boundsOf(lo, hi);
  for (int a = 0; a < 3; ++a) {
    EXPECT_GE(lo[a], -0.5f - 1e-5f);
    EXPECT_LE(hi[a], 0.5f + 1e-5f);
  }
  std::string name = GetParam();
  Vec3 flatNormal = name == "plane" ? Vec3(0, 1, 0) : Vec3(0, 0, -1);
  bool flat = name == "plane" || name == "quad";
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
         c = m.vertices[m.indices[i + 2]].position;
    Vec3 n = cross(b - a, c - a);
    ASSERT_GT(magnitude(n), 1e-9f) << "degenerate triangle " << i / 3;
    Vec3 out = flat ? flatNormal : (a + b + c) / 3.0f;
    EXPECT_GT(dot(n, out), 0) << name << " triangle " << i / 3 << " faces inwards";
    EXPECT_GT(dot(m.vertices[m.indices[i]].normal, n), 0) << name << " vertex normal disagrees with winding";
  }
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveMesh,
                         ::testing::Values("box", "sphere", "cylinder", "cone", "capsule", "plane", "quad"));

TEST(PrimitiveMeshNames, AreCaseInsensitiveAndUnknownNamesFail) {
  MeshData m;
  EXPECT_TRUE(makePrimitiveMesh("Box", m));
  EXPECT_TRUE(makePrimitiveMesh("SPHERE", m));
  EXPECT_FALSE(makePrimitiveMesh("models/plane.gltf", m));
  EXPECT_TRUE(m.vertices.empty());
}

TEST(GltfModel, ReadsATriangleIntoTheLeftHandedWorld) {
  ModelData model;
  ASSERT_EQ(loadGltfModel(WINDHOP_TEST_DATA_DIR "/models/triangle.gltf", model), "");
  ASSERT_EQ(model.parts.size(), 1u);
  const ModelPart& p = model.parts[0];
  EXPECT_EQ(p.baseColor, Vec4(0.5f, 0.25f, 1.0f, 1.0f));
  ASSERT_EQ(p.mesh.vertices.size(), 3u);
  ASSERT_EQ(p.mesh.indices.size(), 3u);
  // The node's translation applies; X is mirrored; the face that looked at +Z still does.
  EXPECT_EQ(p.mesh.vertices[1].position, Vec3(-1, 0, 2));
  const auto& v = p.mesh.vertices;
  const auto& i = p.mesh.indices;
  Vec3 n = cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position);
  EXPECT_GT(n.z, 0);
  EXPECT_GT(v[0].normal.z, 0.99f);  // made from the face, as the file has none
}

TEST(GltfModel, ErrorsNameTheFile) {
  ModelData model;
  std::string err = loadGltfModel(WINDHOP_TEST_DATA_DIR "/models/broken.gltf", model);
  EXPECT_NE(err.find("broken.gltf"), std::string::npos) << err;
  err = loadGltfModel(WINDHOP_TEST_DATA_DIR "/models/missing.glb", model);
  EXPECT_NE(err.find("missing.glb"), std::string::npos) << err;
  EXPECT_TRUE(model.parts.empty());
}

TEST(MaterialNames, LookUpByNameWithTheDefaultForUnknownNames) {
  struct Case {
    const char* name;
    ShadeMode shade;
    BlendMode blend;
    bool known;
  };
  const Case cases[] = {
      {"", ShadeMode::Lit, BlendMode::Opaque, true},
      {"Standard", ShadeMode::Lit, BlendMode::Opaque, true},
      {"Unlit/Color", ShadeMode::Unlit, BlendMode::Opaque, true},
      {"water", ShadeMode::Water, BlendMode::Alpha, true},
      {"Particles/Additive", ShadeMode::Particle, BlendMode::Additive, true},
      {"Sprites/Default", ShadeMode::VertexColor, BlendMode::Alpha, true},
      {"Custom/NoSuchShader", ShadeMode::Lit, BlendMode::Opaque, false},
  };
  for (const Case& c : cases) {
    MaterialInfo m = lookUpMaterial(c.name);
    EXPECT_EQ(m.shade, c.shade) << c.name;
    EXPECT_EQ(m.blend, c.blend) << c.name;
    EXPECT_EQ(m.known, c.known) << c.name;
  }
}

}  // namespace
#endif
