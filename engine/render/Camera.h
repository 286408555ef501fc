#pragma once
// A camera: perspective projection, or a custom projection matrix; draws into
// the window or into a named render texture. Active cameras draw in `depth` order.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <optional>
#include <string>

namespace wh {

/// What a camera does with its target before it draws: the sky (gradient of
/// the scene's RenderSettings), a solid `clearColor`, only the depth buffer
/// (draws over the cameras before it), or nothing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  float fieldOfView = 60;    ///< degrees, vertical
  float nearClipPlane = 0.3f;  ///< m
  float farClipPlane = 5000;   ///< m
  float depth = 0;           ///< draw order: lower first
  Vec4 clearColor{0.53f, 0.72f, 0.9f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  std::string targetTexture;  ///< render-texture name, empty for the screen
  int targetWidth = 256;      ///< px, size of the render texture
  int targetHeight = 256;     ///< px
  std::optional<Mat4> customProjection;

  /// Projection for an aspect ratio (width / height), the custom one if set.
  Mat4 projectionMatrix(float aspect) const;
  Mat4 viewMatrix() const;

  /// Viewport point of a world point: x, y in 0..1 from the bottom-left,
  /// z = depth along the camera's forward axis (m, negative behind it).
  Vec3 worldToViewportPoint(const Vec3& world, float aspect) const;
  /// The ray from the camera through a viewport point (x, y in 0..1):
  /// origin on the near plane, unit direction.
  void viewportPointToRay(Vec2 viewport, float aspect, Vec3& origin, Vec3& direction) const;

  /// The main camera: the first active one tagged "MainCamera", else the
  /// active screen camera drawn last (highest depth); none without either.
  static Camera* main(Engine& engine);
};

/// The size of the window the screen cameras draw into, in pixels; the
/// window client sets it every frame, headless runs keep the default.
class Screen : public EngineSystem {
 public:
  explicit Screen(Engine& /*engine*/) {}
  int width = 1280;   ///< px
  int height = 720;   ///< px
  float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

/// The scene's sun.
class DirectionalLight : public Component {
 public:
  Vec4 color{1, 0.97f, 0.9f, 1};
  float intensity = 1;
  float ambient = 0.35f;  ///< share of light everywhere
};

}  // namespace wh

