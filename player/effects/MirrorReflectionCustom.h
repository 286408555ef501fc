#pragma once
// MirrorReflectionCustom: a planar mirror (water, a glossy floor). Before a
// camera draws the surface it keeps, per viewing camera, a disabled
// reflection camera whose view is the viewing camera's mirrored in the
// surface's plane and whose projection is made oblique, so its near plane is
// the mirror plane and nothing below the surface shows in the reflection:
//   plane (n, d): n = the surface's up axis, d = −n·p − m_ClipPlaneOffset
//   R = I − 2 n nᵀ with translation −2 d n        (CalculateReflectionMatrix)
//   reflection view = viewing view · R; its projection = the viewing one with
//   its near plane replaced by the clip plane in reflection camera space
//   (CalculateObliqueMatrix, for OpenGL clip space, −w ≤ z ≤ w).
// It renders into one square render target named "__MirrorReflection<id>" of
// m_TextureSize pixels, made again when the size changes. The surface's
// material then takes the target as "_ReflectionTex" and the matrix
// "_ProjMatrix" (ProjMatrix), both set on the node's renderer's material
// values for the camera about to draw it. `s_InsideRendering` keeps a
// reflection from rendering itself.
//
// The window client calls OnWillRenderObject before each screen camera
// that sees the surface and draws the returned camera first, its faces
// culled mirrored; headless runs never call it and the surface shows the sky.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <map>
#include <string>

namespace wh {

class Camera;

class MirrorReflectionCustom : public WillRenderObject {
 public:
  bool m_DisablePixelLights = true;
  int m_TextureSize = 256;             ///< px, side of the square render target
  float m_ClipPlaneOffset = 0.07f;     ///< m the clip plane lies above the surface
  int m_ReflectLayers = -1;            ///< layer mask the reflection draws, all by default (layer 4 never)
  std::map<Camera*, Camera*> m_ReflectionCameras;  ///< viewing camera → its reflection camera
  std::string m_ReflectionTexture;     ///< name of the render target, empty before the first render
  int m_OldReflectionTextureSize = 0;  ///< px, size the target was made with
  static inline bool s_InsideRendering = false;

  /// The reflection through the plane (n, d) with n·x + d = 0, n of unit length.
  static Mat4 CalculateReflectionMatrix(const Vec4& plane);
  /// The plane through `pos` with normal `normal` (world), moved m_ClipPlaneOffset along it, in the
  /// space of `worldToCamera`; sideSign −1 flips it.
  static Vec4 CameraSpacePlane(const Mat4& worldToCamera, const Vec3& pos, const Vec3& normal, float sideSign,
                               float clipPlaneOffset);
  /// `projection` with its near plane replaced by `clipPlane` (camera space; the kept side positive).
  static Mat4 CalculateObliqueMatrix(const Mat4& projection, const Vec4& clipPlane);
  /// The texture projection the surface's material reads as "_ProjMatrix":
  /// T · P · V · (L · S), T = translate 0.5 and scale 0.5, S = 1 / the surface's world scale.
  Mat4 ProjMatrix(const Mat4& viewProjection) const;

  /// Before `current` draws the surface: keeps the render target and the reflection camera up to date.
  /// Returns the reflection camera, or null when it skipped (disabled, inside a reflection).
  Camera* OnWillRenderObject(Camera& current, float aspect) override;

  void onDisable() override;
};

}  // namespace wh
