#pragma once
// Draws the 3D scene of an engine: every active, enabled Camera of the
// loaded scenes, render-texture cameras first, then the screen's in `depth`
// order (lower first). Per camera: clear (sky, colour, depth or nothing),
// opaque meshes and terrain, then blended meshes and water far to near,
// line renderers and particle emitters. One DirectionalLight lights the scene;
// RenderSettings gives the sky and fog.
//
// Before a screen camera draws, each WillRenderObject whose renderer it sees
// is asked for a camera to draw first (a planar mirror's reflection), which
// draws into its render texture with the faces' winding reversed. The
// meshes under a StaticBatch are merged into one mesh per area and shading,
// made when first drawn and again when one of them changes.
//
// Meshes are cached by name (primitives and glTF files, content-relative),
// pictures by file name; a Renderer's `texture` may also name a camera's
// render texture. Missing files are logged once and drawn without.
#include "engine/platform/gl/GlResources.h"
#include "engine/platform/gl/Materials.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace wh {

class Engine;
class Camera;
class Renderer;
class MeshRenderer;
class TerrainRenderer;
class LineRenderer;
class ParticleEmitter;
class RenderSettings;
class DirectionalLight;
class StaticBatch;
class WillRenderObject;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  long long triangles = 0;
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Builds the shaders (context current). Empty string or the error.
  std::string init();
  /// Frees every GL object (context still current).
  void shutdown();

  /// Draws all cameras; the screen is the default framebuffer of width × height px.
  void render(Engine& engine, int width, int height);
  const RenderStats& stats() const { return stats_; }

  /// RGBA8 rows (top to bottom) of a render texture, empty if there is none.
  std::vector<std::uint8_t> readRenderTexture(const std::string& name, int* width, int* height) const;

 private:
  struct Part {
    GpuMesh mesh;
    Vec4 baseColor{1};
    GlTexture texture;
    bool blend = false;
    std::shared_ptr<const MeshData> source;  ///< the vertices as uploaded, for static batches
  };
  struct Model {
    std::vector<Part> parts;
  };
  struct TerrainChunk {
    int firstIndex = 0, indexCount = 0;
    int coarseFirst = 0, coarseCount = 0;  ///< every fourth sample: what reflections draw
    Vec3 centre{0};  ///< node-local
    float radius = 0;
  };
  /// The grid in square chunks, each culled on its own.
  struct TerrainMesh {
    GpuMesh mesh;
    std::vector<TerrainChunk> chunks;
    std::uint64_t key = 0;
    bool used = false;
  };
  /// A renderer merged into a static batch, as it was when merged.
  struct BatchMember {
    const MeshRenderer* renderer;
    std::weak_ptr<const void> alive;
    Mat4 world;
    Vec4 color;
  };
  /// One area's merged meshes of one shading, in world space.
  struct BatchCell {
    GpuMesh mesh;
    MaterialInfo material;
    Vec3 centre{0};
    float radius = 0;
  };
  struct Batch {
    std::weak_ptr<const void> alive;  ///< of the StaticBatch
    std::vector<BatchMember> members;
    std::vector<BatchCell> cells;
    bool used = false;
  };
  /// Uniform locations of the surface shader, looked up once.
  struct SurfaceUniforms {
    int viewProj, cameraPos, lightDir, lightColor, ambient, fog, fogColor, fogRange, time, skyTop, skyHorizon;
    int tex, detail, texOffset, texScale, color, useTex, model, normalMatrix, terrain;
    int ripple, rippleStrength, reflection, hasReflection, reflectionProj;
  };
  struct Item {
    const Renderer* renderer;
    const Part* part;
    Mat4 model;
    MaterialInfo material;
    Vec4 color;
    unsigned texture;
    float distance;
  };
  struct FrameScene;

  const Model* model(const std::string& name);
  unsigned texture(const std::string& name);
  void drawCamera(const Camera& cam, FrameScene& scene, int width, int height, bool mirrored = false);
  /// The reflections the screen camera `viewer` sees, into their render textures.
  void drawReflections(Camera& viewer, FrameScene& scene, float aspect);
  /// The render texture a camera draws into, made or remade at its size; null if it cannot be made.
  RenderTarget* targetOf(const Camera& cam);
  void updateBatches(FrameScene& scene);
  void buildBatch(const StaticBatch& owner, Batch& batch);
  bool batchChanged(const Batch& batch) const;
  void setWaterValues(const Renderer& r);
  void drawSky(const Mat4& viewProj, const FrameScene& scene);
  void setCameraUniforms(const Mat4& viewProj, const Vec3& eye, const FrameScene& scene);
  void drawItem(const Item& item);
  void drawTerrain(const TerrainRenderer& t, FrameScene& scene);
  void drawLines(const LineRenderer& line, const Vec3& eye);
  void drawParticles(const ParticleEmitter& p, const Vec3& eye, const Vec3& camRight, const Vec3& camUp);
  void setMaterial(const MaterialInfo& m, const Vec4& color, unsigned tex, Vec2 texScale);
  const MaterialInfo& material(const std::string& name);
  void makeDetailTexture();

  static constexpr int kShadeModes = 6;  ///< ShadeMode's values
  void useSurface(ShadeMode shade);
  ShaderProgram surface_[kShadeModes];   ///< one program per shading
  SurfaceUniforms locs_[kShadeModes]{};
  const SurfaceUniforms* u_ = &locs_[0];  ///< of the program in use
  int current_ = -1;                     ///< shading whose program is in use, −1 for none
  ShaderProgram sky_;
  GlTexture detail_;
  unsigned emptyVao_ = 0;
  StreamBuffer stream_;
  std::vector<Vertex> streamVertices_;
  std::vector<std::uint32_t> streamIndices_;
  std::unordered_map<std::string, std::unique_ptr<Model>> models_;
  std::unordered_map<std::string, GlTexture> textures_;
  std::unordered_map<std::string, RenderTarget> targets_;
  std::unordered_map<const TerrainRenderer*, TerrainMesh> terrains_;
  std::unique_ptr<FrameScene> frame_;  ///< reused from frame to frame
  std::vector<Camera*> cameras_;       ///< this frame's, in drawing order
  std::unordered_map<std::string, MaterialInfo> materials_;
  std::unordered_set<std::string> reported_;
  std::vector<Item> opaque_, blended_;
  std::unordered_map<const StaticBatch*, Batch> batches_;
  std::unordered_set<const Renderer*> batched_;  ///< drawn by a batch, not on their own
  bool mirrorPass_ = false;                      ///< drawing a reflection
  Mat4 viewProj_{1.0f};  ///< of the camera being drawn
  RenderStats stats_;
  bool ready_ = false;
};

}  // namespace wh
