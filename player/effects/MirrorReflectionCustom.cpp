/*
 * Prepares one disabled camera per viewing camera for drawing the mirrored scene into a named
 * texture, and hands that texture and its projection to the surface's renderer. OnWillRenderObject
 * builds the mirror plane in world space, reflects the viewer's view in it, moves the near plane
 * onto the mirror and packs the result into the camera's custom projection. Cameras and texture
 * name are kept between calls until onDisable gives them up.
 */
#include "player/effects/MirrorReflectionCustom.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_access.hpp>

#include <fmt/format.h>

namespace wh {

namespace {

float sgn(float a) { return a > 0.0f ? 1.0f : (a < 0.0f ? -1.0f : 0.0f); }

/// Instance numbers for the render target and camera names.
std::uintptr_t idOf(const void* p) { return reinterpret_cast<std::uintptr_t>(p) & 0xffffffu; }

}  // namespace

Mat4 MirrorReflectionCustom::CalculateReflectionMatrix(const Vec4& p) {
  Mat4 m(1.0f);  // column-major: m[column][row]
  // For the plane y = 2, given as (0, 1, 0, −2), m[1][1] is −1 and m[3][1] is 4, so a point at y =
  // 5 goes to −5 + 4 = −1.
  m[0][0] = 1 - 2 * p.x * p.x;
  m[1][0] = -2 * p.x * p.y;
  m[2][0] = -2 * p.x * p.z;
  m[3][0] = -2 * p.w * p.x;
  m[0][1] = -2 * p.y * p.x;
  m[1][1] = 1 - 2 * p.y * p.y;
  m[2][1] = -2 * p.y * p.z;
  m[3][1] = -2 * p.w * p.y;
  m[0][2] = -2 * p.z * p.x;
  m[1][2] = -2 * p.z * p.y;
  m[2][2] = 1 - 2 * p.z * p.z;
  m[3][2] = -2 * p.w * p.z;
  return m;
}

Vec4 MirrorReflectionCustom::CameraSpacePlane(const Mat4& worldToCamera, const Vec3& pos, const Vec3& normal,
                                              float sideSign, float clipPlaneOffset) {
  const Vec3 offsetPos = pos + normal * clipPlaneOffset;
  const Vec3 cpos = transformPoint(worldToCamera, offsetPos);
  const Vec3 cnormal = normalized(transformVector(worldToCamera, normal)) * sideSign;
  // This w makes the plane's value 0 at the offset point; points on the side the normal looks to
  // get positive values.
  return Vec4(cnormal, -dot(cpos, cnormal));
}

Mat4 MirrorReflectionCustom::CalculateObliqueMatrix(const Mat4& projection, const Vec4& clipPlane) {
  // The far corner of the view volume on the kept side, in camera space.
  const Vec4 q = glm::inverse(projection) * Vec4(sgn(clipPlane.x), sgn(clipPlane.y), 1.0f, 1.0f);
  // The scaling makes c · q = 2. The fourth row times q is 1, so the new third row gives 2 − 1 = 1
  // = w and the corner q stays on the far plane.
  const Vec4 c = clipPlane * (2.0f / glm::dot(clipPlane, q));
  // Third row = c − fourth row: the near plane (z + w ≥ 0) becomes c · x ≥ 0.
  Mat4 m = projection;
  return glm::row(m, 2, c - glm::row(m, 3));
}

Mat4 MirrorReflectionCustom::ProjMatrix(const Mat4& viewProjection) const {
  // After the division by w this maps −1..1 to the texture range 0..1: −1 gives 0 and 0 gives 0.5.
  const Mat4 t = glm::scale(glm::translate(Mat4(1.0f), Vec3(0.5f)), Vec3(0.5f));
  const Vec3 s = node()->lossyScale();
  // Cancels the scale contained in localToWorld, so the matrix expects positions that already
  // carry it. No axis may have scale 0, as its inverse would be infinite.
  const Mat4 unscale = glm::scale(Mat4(1.0f), Vec3(1.0f / s.x, 1.0f / s.y, 1.0f / s.z));
  return t * viewProjection * node()->localToWorld() * unscale;
}

Camera* MirrorReflectionCustom::OnWillRenderObject(Camera& current, float aspect) {
  if (!isActiveAndEnabled() || s_InsideRendering) return nullptr;
  s_InsideRendering = true;

  if (m_ReflectionTexture.empty() || m_OldReflectionTextureSize != m_TextureSize) {
    m_ReflectionTexture = fmt::format("__MirrorReflection{}", idOf(this));
    m_OldReflectionTextureSize = m_TextureSize;
  }
  // A reference into the map: creating the camera below fills the viewer's entry, and later calls
  // find it again.
  Camera*& reflection = m_ReflectionCameras[&current];
  if (!reflection) {
    Node* n = node()->createChild(
        fmt::format("Mirror Refl Camera id{} for {}", idOf(this), idOf(&current)));
    reflection = n->addComponent<Camera>();
    reflection->setEnabled(false);
  }
  Camera& r = *reflection;
  r.targetTexture = m_ReflectionTexture;
  r.targetWidth = r.targetHeight = m_TextureSize;
  r.clearFlags = current.clearFlags;
  r.clearColor = current.clearColor;
  r.nearClipPlane = current.nearClipPlane;
  r.farClipPlane = current.farClipPlane;
  r.fieldOfView = current.fieldOfView;

  // The reflection camera sits where the viewing one does; its projection carries the mirror.
  const Vec3 n = node()->up();
  const Vec3 p = node()->position();
  // With n pointing up, p at height 2 and an offset of 0.07 this is the plane y = 2.07.
  // CameraSpacePlane gets the same offset, so the clip plane and the mirror plane coincide.
  const Vec4 plane(n, -dot(n, p) - m_ClipPlaneOffset);
  const Mat4 view = current.viewMatrix();
  // The reflection acts on world positions before the view does. It also reverses the winding of
  // triangles, hence the mirrored culling.
  const Mat4 mirroredView = view * CalculateReflectionMatrix(plane);
  const Vec4 clip = CameraSpacePlane(mirroredView, p, n, 1.0f, m_ClipPlaneOffset);
  const Mat4 oblique = CalculateObliqueMatrix(current.projectionMatrix(aspect), clip);
  r.node()->setPositionAndRotation(current.node()->position(), current.node()->rotation());
  // A position and rotation cannot express a mirrored view. Multiplied by the camera's own view,
  // inverse(view) cancels out and oblique · mirroredView remains; this holds only while both
  // cameras share one pose, which is why it is copied above.
  r.customProjection = oblique * mirroredView * glm::inverse(view);
  if (auto* surface = node()->getComponent<Renderer>()) {
    surface->values.setTexture("_ReflectionTex", m_ReflectionTexture);
    // The viewer's plain projection is enough here: a point on the mirror plane is its own image
    // and lands at the same screen place in both pictures. The next viewer's call overwrites the
    // matrix, so the surface has to be drawn before it.
    surface->values.setMatrix("_ProjMatrix", ProjMatrix(current.projectionMatrix(aspect) * view));
  }

  s_InsideRendering = false;
  return &r;
}

void MirrorReflectionCustom::onDisable() {
  for (auto& [viewer, reflection] : m_ReflectionCameras)
    if (reflection && !reflection->isDestroyed()) Node::destroy(reflection->node());
  m_ReflectionCameras.clear();
  m_ReflectionTexture.clear();
  if (auto* surface = node()->getComponent<Renderer>()) surface->values.setTexture("_ReflectionTex", "");
  m_OldReflectionTextureSize = 0;
}

WH_REGISTER_COMPONENT(MirrorReflectionCustom, [](auto& t) {
  t.field("m_DisablePixelLights", &MirrorReflectionCustom::m_DisablePixelLights);
  t.field("m_TextureSize", &MirrorReflectionCustom::m_TextureSize);
  t.field("m_ClipPlaneOffset", &MirrorReflectionCustom::m_ClipPlaneOffset);
  t.field("m_ReflectLayers", &MirrorReflectionCustom::m_ReflectLayers);
});

}  // namespace wh
