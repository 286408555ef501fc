#include "engine/platform/gl/MeshData.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cctype>

namespace wh {
namespace {

constexpr int kSegments = 24;  // around circles
constexpr int kRings = 12;     // pole to pole of a sphere
constexpr float kRingTube = 0.04f;  // tube radius of the unit "ring" (outer radius 0.5)

void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m.indices.push_back(a);
  m.indices.push_back(b);
  m.indices.push_back(c);
}

std::uint32_t addVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.vertices.push_back({p, n, uv, Vec4(1)});
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A quad a-b-c-d in clockwise order seen from the side `n` points to.
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  std::uint32_t i = addVertex(m, a, n, {0, 0});
  addVertex(m, b, n, {1, 0});
  addVertex(m, c, n, {1, 1});
  addVertex(m, d, n, {0, 1});
  addTriangle(m, i, i + 1, i + 2);
  addTriangle(m, i, i + 2, i + 3);
}

// Vertices for a quad in the plane spanned by u and v (n = cross(u, v)),
// ordered so that cross(b − a, c − a) = n.
void addFace(MeshData& m, Vec3 center, Vec3 u, Vec3 v) {
  Vec3 n = normalized(cross(u, v));
  addQuad(m, center - u - v, center + u - v, center + u + v, center - u + v, n);
}

void box(MeshData& m) {
  const float h = 0.5f;
  addFace(m, {h, 0, 0}, {0, h, 0}, {0, 0, h});   // +X: cross(Y, Z) = X
  addFace(m, {-h, 0, 0}, {0, 0, h}, {0, h, 0});  // −X
  addFace(m, {0, h, 0}, {0, 0, h}, {h, 0, 0});   // +Y: cross(Z, X) = Y
  addFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h});  // −Y
  addFace(m, {0, 0, h}, {h, 0, 0}, {0, h, 0});   // +Z: cross(X, Y) = Z
  addFace(m, {0, 0, -h}, {0, h, 0}, {h, 0, 0});  // −Z
}

// Orders a triangle so that its face normal points along `outward`.
void addOriented(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
  Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
  if (dot(cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
  addTriangle(m, a, b, c);
}

// A surface of revolution about Y through the profile (radius, y) points,
// with the given normals per profile point.
void lathe(MeshData& m, const std::vector<Vec2>& profile, const std::vector<Vec2>& normals) {
  std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
  int rows = static_cast<int>(profile.size());
  for (int r = 0; r < rows; ++r) {
    for (int s = 0; s <= kSegments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / kSegments;
      float ca = std::cos(a), sa = std::sin(a);
      Vec3 p(profile[r].x * ca, profile[r].y, profile[r].x * sa);
      Vec3 n = normalized(Vec3(normals[r].x * ca, normals[r].y, normals[r].x * sa));
      addVertex(m, p, n, {static_cast<float>(s) / kSegments, static_cast<float>(r) / static_cast<float>(rows - 1)});
    }
  }
  const std::uint32_t stride = kSegments + 1;
  for (int r = 0; r + 1 < rows; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      std::uint32_t i0 = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
      std::uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
      Vec3 out = m.vertices[i0].normal + m.vertices[i3].normal;
      if (sqrMagnitude(out) < 1e-8f) out = m.vertices[i0].position;
      // Rings of radius 0 (poles, the cone's tip) give one triangle per segment, not two.
      if (profile[r].x > 0) addOriented(m, i0, i1, i3, out);
      if (profile[r + 1].x > 0) addOriented(m, i0, i3, i2, out);
    }
  }
}

void disc(MeshData& m, float y, float radius, bool up) {
  Vec3 n(0, up ? 1.0f : -1.0f, 0);
  std::uint32_t c = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  for (int s = 0; s <= kSegments; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / kSegments;
    addVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < kSegments; ++s)
    addOriented(m, c, c + 1 + static_cast<std::uint32_t>(s), c + 2 + static_cast<std::uint32_t>(s), n);
}

void sphereProfile(std::vector<Vec2>& p, std::vector<Vec2>& n, float radius, float yOffset, float fromAngle,
                   float toAngle, int rings) {
  for (int r = 0; r <= rings; ++r) {
    float t = fromAngle + (toAngle - fromAngle) * static_cast<float>(r) / static_cast<float>(rings);
    // t runs from −π/2 (bottom pole) to π/2 (top pole)
    float c = std::cos(t);
    if (std::fabs(c) < 1e-6f) c = 0;  // exactly on the axis at the poles
    p.push_back({radius * c, yOffset + radius * std::sin(t)});
    n.push_back({std::cos(t), std::sin(t)});
  }
}

}  // namespace

void MeshData::append(const MeshData& other, const Mat4& t) {
  std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
  Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(t)));
  bool mirrored = glm::determinant(Mat3(t)) < 0;
  for (Vertex v : other.vertices) {
    v.position = transformPoint(t, v.position);
    v.normal = normalized(normalMatrix * v.normal);
    vertices.push_back(v);
  }
  for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    std::uint32_t a = other.indices[i] + base, b = other.indices[i + 1] + base, c = other.indices[i + 2] + base;
    if (mirrored) std::swap(b, c);
    addTriangle(*this, a, b, c);
  }
}

void MeshData::boundsOf(Vec3& lo, Vec3& hi) const {
  lo = Vec3(kInfinity);
  hi = Vec3(-kInfinity);
  for (auto& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
}

bool makePrimitiveMesh(const std::string& rawName, MeshData& out) {
  out = MeshData{};
  std::string name(rawName);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  std::vector<Vec2> p, n;
  if (name == "box" || name == "cube") {
    box(out);
  } else if (name == "plane") {
    addFace(out, {0, 0, 0}, {0, 0, 0.5f}, {0.5f, 0, 0});
  } else if (name == "quad") {
    addFace(out, {0, 0, 0}, {0, 0.5f, 0}, {0.5f, 0, 0});  // cross(Y, X) = −Z
  } else if (name == "sphere") {
    sphereProfile(p, n, 0.5f, 0, -kPi / 2, kPi / 2, kRings);
    lathe(out, p, n);
  } else if (name == "cylinder") {
    p = {{0.5f, -0.5f}, {0.5f, 0.5f}};
    n = {{1, 0}, {1, 0}};
    lathe(out, p, n);
    disc(out, 0.5f, 0.5f, true);
    disc(out, -0.5f, 0.5f, false);
  } else if (name == "cone") {
    // Slant normal of a cone of radius 0.5 and height 1.
    Vec2 sn = glm::normalize(Vec2(1.0f, 0.5f));
    p = {{0.5f, -0.5f}, {0.0f, 0.5f}};
    n = {sn, sn};
    lathe(out, p, n);
    disc(out, -0.5f, 0.5f, false);
  } else if (name == "ring") {
    // A torus of outer radius 0.5 and tube radius kRingTube, its hole along Z
    // (a gate flown through along the node's forward axis).
    for (int r = 0; r <= kSegments; ++r) {
      const float t = 2 * kPi * static_cast<float>(r) / kSegments;
      p.push_back({0.5f - kRingTube + kRingTube * std::cos(t), kRingTube * std::sin(t)});
      n.push_back({std::cos(t), std::sin(t)});
    }
    MeshData lying;
    lathe(lying, p, n);
    out.append(lying, glm::rotate(Mat4(1.0f), kPi / 2, Vec3(1, 0, 0)));
  } else if (name == "capsule") {
    const float r = 0.25f;
    sphereProfile(p, n, r, -0.5f + r, -kPi / 2, 0, kRings / 2);
    sphereProfile(p, n, r, 0.5f - r, 0, kPi / 2, kRings / 2);
    lathe(out, p, n);
  } else {
    return false;
  }
  return true;
}

}  // namespace wh
