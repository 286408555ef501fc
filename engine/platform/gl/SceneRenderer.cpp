/*
 * Draws the engine's scene with OpenGL, once for each active camera. A frame first gathers lights,
 * settings and renderers into one record, brings the merged static meshes up to date, then draws
 * the cameras that fill render textures before those of the screen. Within a camera the order is
 * opaque meshes, merged meshes, terrain, sky, then blended meshes, lines and particles. Models,
 * pictures, materials and terrain meshes are loaded or built on first use and cached. init must
 * succeed before anything is drawn, and shutdown releases the GL objects.
 */
#include "engine/platform/gl/SceneRenderer.h"

#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/platform/gl/GlApi.h"
#include "engine/platform/gl/Shaders.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace wh {

using namespace gl;

namespace {

Vec3 rgb(const Vec4& c) { return Vec3(c); }

// FNV-1a over bytes: tells a changed height field from an unchanged one.
std::uint64_t hashBytes(const void* data, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
  // Passing an earlier result as `h` continues the hash, so several separate values can be folded
  // into one key.
  auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

const RenderSettings& defaultSettings() {
  // One lasting object, so the frame's record can point at it when the scene has no settings of
  // its own.
  static const RenderSettings s;
  return s;
}

// Tiling value noise, two octaves, a different pattern in red and green.
std::vector<std::uint8_t> detailNoise(int size) {
  // Pseudo-random value 0..1 for a grid point. Coordinates wrap, so with 8 cells x = 8 gives the
  // value of x = 0 and x = -1 that of x = 7; this is what makes the picture tile.
  auto lattice = [](int x, int y, int cells, std::uint32_t seed) {
    x = (x % cells + cells) % cells;
    y = (y % cells + cells) % cells;
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
  };
  // Blends the four surrounding grid values. The weights are eased with 3t² - 2t³ (0.25 becomes
  // about 0.156), which flattens the slope at grid lines so the cells do not show as creases.
  auto value = [&](float x, float y, int cells, std::uint32_t seed) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = lattice(ix, iy, cells, seed), b = lattice(ix + 1, iy, cells, seed);
    float c = lattice(ix, iy + 1, cells, seed), d = lattice(ix + 1, iy + 1, cells, seed);
    return lerpUnclamped(lerpUnclamped(a, b, fx), lerpUnclamped(c, d, fx), fy);
  };
  // Filled with 255; the loop writes only channels 0 and 1, so blue and alpha keep that value.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(size), v = static_cast<float>(y) / static_cast<float>(size);
      for (int ch = 0; ch < 2; ++ch) {
        auto seed = static_cast<std::uint32_t>(ch * 7919 + 17);
        // The weights 0.65 and 0.35 add up to 1, so the sum stays in 0..1. Each octave's cell
        // count equals its frequency (8 and 32), which keeps both periodic across the picture.
        float n = value(u * 8, v * 8, 8, seed) * 0.65f + value(u * 32, v * 32, 32, seed + 1) * 0.35f;
        px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 +
           static_cast<std::size_t>(ch)] = static_cast<std::uint8_t>(clamp01(n) * 255.0f);
      }
    }
  return px;
}

// The six planes of a view-projection's frustum (inside: dot(p, xyz) + w >= 0).
struct Frustum {
  Vec4 planes[6];
  // A point is inside when -w <= x, y, z <= w in clip space. Each of these limits is a sum or
  // difference of row 3 and another row, e.g. x >= -w gives row 3 + row 0.
  explicit Frustum(const Mat4& m) {
    Mat4 t = glm::transpose(m);  // rows of m
    for (int i = 0; i < 3; ++i) {
      planes[i * 2] = t[3] + t[i];
      planes[i * 2 + 1] = t[3] - t[i];
    }
    // With a normal of length 1 the plane equation yields a true distance, which seesSphere
    // compares with a radius.
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  // Rejects a sphere only when it lies wholly behind one plane: with radius 2, a centre 1.5
  // outside still passes and one 2.5 outside does not. Near the frustum's corners a sphere that is
  // not visible may pass, which costs a draw but never loses an object.
  bool seesSphere(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// Where a projection's viewer stands: the point its view-projection maps to
// x = y = w = 0 (rows 0, 1 and 3; an oblique near plane changes only row 2).
// For a mirrored view it is the viewer's mirror image.
Vec3 eyeOf(const Mat4& viewProj) {
  // Solves three linear equations, row · (p, 1) = 0 for rows 0, 1 and 3. This needs a perspective
  // projection: in an orthographic one row 3 is (0, 0, 0, 1) and the 3×3 matrix has no inverse.
  const Mat4 t = glm::transpose(viewProj);  // t[i]: row i
  // Mat3 takes columns, hence the transpose that turns the three vectors back into rows.
  const Mat3 a = glm::transpose(Mat3(Vec3(t[0]), Vec3(t[1]), Vec3(t[3])));
  return glm::inverse(a) * -Vec3(t[0].w, t[1].w, t[3].w);
}

// The surface shader for one shading: uMode becomes a constant, so the
// compiler drops the other shadings' code. A software rasteriser runs every
// branch of a shader whose condition it cannot prove the same for all pixels.
std::string specialized(const char* source, int mode) {
  std::string s(source);
  const std::string uniform = "uniform int uMode;\n";
  // The declaration has to go before the define comes in, or the macro would replace the name
  // inside it and the shader would not compile.
  if (auto at = s.find(uniform); at != std::string::npos) s.erase(at, uniform.size());
  // Inserted after the first line, because GLSL wants #version ahead of everything but comments
  // and blank space.
  s.insert(s.find('\n') + 1, fmt::format("#define uMode {}\n", mode));
  return s;
}

// Length of the longest axis, e.g. 3 for a scale of (1, 3, 2). A bounding radius multiplied by it
// still encloses the mesh under uneven scaling.
float maxScale(const Mat4& m) {
  return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

}  // namespace

// The noise is generated on the CPU once, by init; setCameraUniforms binds it to unit 1.
void SceneRenderer::makeDetailTexture() {
  const int size = 256;
  auto px = detailNoise(size);
  detail_.upload(size, size, px.data(), true, true);
}

// What all cameras of one frame share. The pointers are raw and gathered anew in each render call,
// so they must not be used outside it.
struct SceneRenderer::FrameScene {
  Engine* engine = nullptr;
  const RenderSettings* settings = nullptr;
  Vec3 lightDir{0.3f, -0.8f, 0.5f};  // direction the light travels
  Vec3 lightColor{1};
  float ambient = 0.35f;
  float time = 0;
  std::vector<MeshRenderer*> meshes;
  std::vector<TerrainRenderer*> terrains;
  std::vector<LineRenderer*> lines;
  std::vector<ParticleEmitter*> particles;
  std::vector<WillRenderObject*> hooks;
  std::vector<StaticBatch*> batches;
};

SceneRenderer::SceneRenderer() = default;
// Defaulted here and not in the header because frame_ owns a FrameScene, and its deleter needs the
// complete type defined above.
SceneRenderer::~SceneRenderer() = default;

// Returns an empty string on success, otherwise the error with the shader it came from. ready_ is
// set last, so after a failure render draws nothing. Needs a current GL context.
std::string SceneRenderer::init() {
  std::string err;
  for (int mode = 0; mode < kShadeModes; ++mode) {
    // The array index is the numeric value of ShadeMode; useSurface relies on this to choose the
    // program.
    err = surface_[mode].build(specialized(shaders::kSurfaceVertex, mode).c_str(),
                               specialized(shaders::kSurfaceFragment, mode).c_str());
    if (!err.empty()) return fmt::format("surface shader (shading {}): {}", mode, err);
    ShaderProgram& p = surface_[mode];
    // Filled by position: the order here must match the order of the fields in the location
    // struct.
    locs_[mode] = {p.loc("uViewProj"), p.loc("uCameraPos"), p.loc("uLightDir"), p.loc("uLightColor"),
                   p.loc("uAmbient"), p.loc("uFog"), p.loc("uFogColor"), p.loc("uFogRange"), p.loc("uTime"),
                   p.loc("uSkyTop"), p.loc("uSkyHorizon"), p.loc("uTex"), p.loc("uDetail"), p.loc("uTexOffset"),
                   p.loc("uTexScale"), p.loc("uColor"), p.loc("uUseTex"), p.loc("uModel"),
                   p.loc("uNormalMatrix"), p.loc("uTerrain"), p.loc("uRipple"), p.loc("uRippleStrength"),
                   p.loc("uReflection"), p.loc("uHasReflection"), p.loc("uReflectionProj")};
    // Texture units: 0 the renderer's picture, 1 the detail noise, 2 a mirror's picture.
    p.use();
    // glUniform1i writes to the program in use, hence the p.use() before it. The units are program
    // state and need setting only once.
    glUniform1i(locs_[mode].tex, 0);
    glUniform1i(locs_[mode].detail, 1);
    glUniform1i(locs_[mode].reflection, 2);
  }
  // The loop bound programs without going through useSurface, so the record of the bound one is
  // reset to "unknown".
  current_ = -1;
  err = sky_.build(shaders::kSkyVertex, shaders::kSkyFragment);
  if (!err.empty()) return "sky shader: " + err;
  glGenVertexArrays(1, &emptyVao_);
  makeDetailTexture();
  ready_ = true;
  return {};
}

void SceneRenderer::shutdown() {
  // Makes a second call, or one without a successful init, do nothing. The calls below need the GL
  // context to be alive still.
  if (!ready_) return;
  for (auto& [name, m] : models_)
    for (auto& p : m->parts) {
      // GPU objects are released explicitly before the containers that hold their ids are cleared.
      p.mesh.destroy();
      p.texture.destroy();
    }
  models_.clear();
  for (auto& [name, t] : textures_) t.destroy();
  textures_.clear();
  for (auto& [name, t] : targets_) t.destroy();
  targets_.clear();
  for (auto& [k, t] : terrains_) t.mesh.destroy();
  terrains_.clear();
  for (auto& [k, b] : batches_)
    for (auto& c : b.cells) c.mesh.destroy();
  batches_.clear();
  batched_.clear();
  stream_.destroy();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  emptyVao_ = 0;
  detail_.destroy();
  for (ShaderProgram& p : surface_) p.destroy();
  current_ = -1;
  sky_.destroy();
  ready_ = false;
}

// Caches by the name as written. Misses are cached too, so an unknown name is warned about once
// and not in each frame.
const MaterialInfo& SceneRenderer::material(const std::string& name) {
  auto it = materials_.find(name);
  if (it != materials_.end()) return it->second;
  MaterialInfo m = lookUpMaterial(name);
  if (!m.known) Log::warning(fmt::format("render: no material or shader named \"{}\"; using the default", name));
  return materials_.emplace(name, m).first->second;
}

// Never returns null. A mesh that cannot be loaded is cached as a model without parts, so the file
// is tried and the error logged only once. The Model sits behind a unique_ptr, so pointers to it
// and its parts survive growth of the cache.
const SceneRenderer::Model* SceneRenderer::model(const std::string& name) {
  auto it = models_.find(name);
  if (it != models_.end()) return it->second.get();
  auto m = std::make_unique<Model>();
  MeshData prim;
  // Primitive names come first; only a name that is none of them is treated as a file path.
  if (makePrimitiveMesh(name, prim)) {
    Part p;
    p.mesh.upload(prim);
    // The CPU copy is kept for buildBatch, which merges vertices. It is moved only after the
    // upload has read it.
    p.source = std::make_shared<const MeshData>(std::move(prim));
    m->parts.push_back(std::move(p));
  } else {
    ModelData data;
    std::string err = loadGltfModel(ContentPaths::resolve(name), data);
    if (!err.empty()) {
      Log::error("render: mesh \"" + name + "\": " + err);
    } else {
      for (auto& src : data.parts) {
        Part p;
        p.mesh.upload(src.mesh);
        p.source = std::make_shared<const MeshData>(std::move(src.mesh));
        p.baseColor = src.baseColor;
        p.blend = src.blend;
        if (src.image) p.texture.upload(src.image->width, src.image->height, src.image->pixels.data(), true, true);
        m->parts.push_back(std::move(p));
      }
    }
  }
  return models_.emplace(name, std::move(m)).first->second.get();
}

// Returns a GL texture id, 0 for an empty name. A picture that cannot be read is cached as well,
// so its error is not repeated in each frame.
unsigned SceneRenderer::texture(const std::string& name) {
  if (name.empty()) return 0;
  // Render textures win over files of the same name. They are looked up afresh and not copied into
  // textures_, since targetOf may recreate them with another size.
  auto rt = targets_.find(name);
  if (rt != targets_.end()) return rt->second.color;
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second.id;
  GlTexture t;
  int w = 0, h = 0, comp = 0;
  std::string path = ContentPaths::resolve(name);
  // The final 4 asks stb_image for RGBA whatever the file holds; `comp` only receives the file's
  // own channel count.
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &comp, 4);
  if (!px) {
    Log::error("render: cannot read picture " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
  } else {
    t.upload(w, h, px, true, true);
    stbi_image_free(px);
  }
  return textures_.emplace(name, t).first->second.id;
}

void SceneRenderer::render(Engine& engine, int width, int height) {
  // Cleared ahead of the ready check, so a call that draws nothing reports zeros and not the last
  // frame's figures.
  stats_ = {};
  if (!ready_) return;
  // One frame's record, kept so its lists keep their capacity.
  if (!frame_) frame_ = std::make_unique<FrameScene>();
  FrameScene& scene = *frame_;
  static const FrameScene kFresh;
  // The record outlives the frame, so the light values go back to their defaults; otherwise a
  // light that was switched off would keep shining.
  scene.lightDir = kFresh.lightDir;
  scene.lightColor = kFresh.lightColor;
  scene.ambient = kFresh.ambient;
  scene.engine = &engine;
  scene.settings = RenderSettings::find(engine);
  if (!scene.settings) scene.settings = &defaultSettings();
  // One directional light is used: the one found, provided it is active.
  if (auto* light = engine.findObjectOfType<DirectionalLight>(); light && light->isActiveAndEnabled()) {
    scene.lightDir = normalized(light->node()->forward());
    scene.lightColor = rgb(light->color) * light->intensity;
    scene.ambient = light->ambient;
  } else {
    // The default direction is not of unit length (about 0.99), so it is normalized like a
    // light's.
    scene.lightDir = normalized(scene.lightDir);
  }
  scene.time = static_cast<float>(engine.time().time);
  engine.findObjectsOfType(scene.meshes);
  engine.findObjectsOfType(scene.terrains);
  engine.findObjectsOfType(scene.lines);
  engine.findObjectsOfType(scene.particles);
  engine.findObjectsOfType(scene.hooks);
  engine.findObjectsOfType(scene.batches);
  // Must come before any camera is drawn, because drawCamera leaves out the renderers listed in
  // batched_.
  updateBatches(scene);

  std::vector<Camera*>& cams = cameras_;
  engine.findObjectsOfType(cams);
  std::erase_if(cams, [](const Camera* c) { return !c->isActiveAndEnabled(); });
  // Render textures first (their pictures are used by the screen's cameras), each group by depth.
  // Insertion sort: stable, with no scratch buffer for the few cameras there are.
  auto before = [](const Camera* a, const Camera* b) {
    // Example: screen depth 0, texture depth 5 and screen depth -1 are drawn as texture 5, screen
    // -1, screen 0. Cameras of equal rank keep the order in which they were found.
    bool ta = !a->targetTexture.empty(), tb = !b->targetTexture.empty();
    if (ta != tb) return ta;
    return a->depth < b->depth;
  };
  for (std::size_t i = 1; i < cams.size(); ++i)
    for (std::size_t j = i; j > 0 && before(cams[j], cams[j - 1]); --j) std::swap(cams[j], cams[j - 1]);

  // Front faces wind clockwise here, whereas GL's default is counter-clockwise. drawReflections
  // flips this for its pass and sets it back.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  bool screenCleared = false;
  for (Camera* cam : cams) {
    if (!cam->targetTexture.empty()) {
      RenderTarget* rt = targetOf(*cam);
      // A target that cannot be created costs only its own camera; the others are still drawn.
      if (!rt) continue;
      glBindFramebuffer(GL_FRAMEBUFFER, rt->fbo);
      drawCamera(*cam, scene, rt->width, rt->height);
    } else {
      // Comes before framebuffer 0 is bound, since it binds the mirrors' own targets. The water
      // drawn by this camera then finds their pictures ready.
      drawReflections(*cam, scene, height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      // A first screen camera with these flags would not clear the colours itself and would draw
      // over whatever the buffer held, so the horizon colour is laid down first. Later cameras
      // keep what is there and draw on top.
      if (!screenCleared &&
          (cam->clearFlags == CameraClearFlags::Depth || cam->clearFlags == CameraClearFlags::Nothing)) {
        Vec4 c = scene.settings->skyHorizonColor;
        glClearColor(c.x, c.y, c.z, 1);
        glClear(GL_COLOR_BUFFER_BIT);
      }
      drawCamera(*cam, scene, width, height);
      screenCleared = true;
    }
    ++stats_.cameras;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // No camera drew to the screen, so it is filled with the horizon colour.
  if (!screenCleared) {
    glViewport(0, 0, width, height);
    Vec4 c = scene.settings->skyHorizonColor;
    glClearColor(c.x, c.y, c.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Drop terrain meshes whose renderer is gone.
  for (auto it = terrains_.begin(); it != terrains_.end();) {
    if (!it->second.used) {
      it->second.mesh.destroy();
      it = terrains_.erase(it);
    } else {
      // Cleared for the next frame, in which drawTerrain sets it again. There, a false flag also
      // means that the heights have not been compared yet.
      it->second.used = false;
      ++it;
    }
  }
  glBindVertexArray(0);
}

// Marks, refreshes, then sweeps: batches whose owner is missing from the scene or inactive stay
// unmarked and are destroyed. Their renderers drop out of batched_ and are drawn one by one again.
void SceneRenderer::updateBatches(FrameScene& s) {
  for (auto& [owner, b] : batches_) b.used = false;
  for (StaticBatch* owner : s.batches) {
    if (!owner->isActiveAndEnabled()) continue;
    auto [it, fresh] = batches_.try_emplace(owner);
    Batch& b = it->second;
    if (fresh || b.alive.expired()) b.alive = owner->lifetime();
    // A merge is costly, so it runs only for a new owner or when a member differs from what was
    // recorded.
    if (fresh || batchChanged(b)) buildBatch(*owner, b);
    b.used = true;
  }
  // Rebuilt in each frame from the surviving batches, so it holds no renderer of a batch that was
  // dropped.
  batched_.clear();
  for (auto it = batches_.begin(); it != batches_.end();) {
    if (!it->second.used) {
      for (auto& c : it->second.cells) c.mesh.destroy();
      it = batches_.erase(it);
      continue;
    }
    for (const BatchMember& m : it->second.members) batched_.insert(m.renderer);
    ++it;
  }
}

// True when a member was destroyed, switched off, recoloured or moved since the merge.
bool SceneRenderer::batchChanged(const Batch& b) const {
  for (const BatchMember& m : b.members) {
    // The lifetime test has to stay first: m.renderer is a raw pointer and must not be followed
    // once its object is gone.
    if (m.alive.expired() || !m.renderer->isActiveAndEnabled() || m.renderer->color != m.color) return true;
    // Compares the bits of the two matrices, so even the smallest movement triggers a rebuild.
    if (std::memcmp(&m.renderer->node()->localToWorld(), &m.world, sizeof(Mat4)) != 0) return true;
  }
  return false;
}

// Merges the suitable renderers below the owner into one mesh per area and shading, so that many
// objects cost few draw calls. Positions and colours are baked into the vertices, which is why
// drawCamera draws the cells with an identity matrix and white.
void SceneRenderer::buildBatch(const StaticBatch& owner, Batch& b) {
  for (auto& c : b.cells) c.mesh.destroy();
  b.cells.clear();
  b.members.clear();
  // The lower limit of 1 avoids a division by zero and a flood of tiny cells.
  const float cell = std::max(owner.cellSize, 1.0f);
  // Per area (x, z cell) and shading, the merged mesh in world space; the vertex colour carries each renderer's.
  std::map<std::tuple<int, int, int>, MeshData> merged;
  for (MeshRenderer* r : owner.node()->getComponentsInChildren<MeshRenderer>()) {
    // Only untextured, opaque renderers qualify, since a merged mesh has no picture and is not
    // sorted for blending. What is skipped here stays out of batched_ and is drawn as a single
    // item.
    if (!r->isActiveAndEnabled() || !r->texture.empty() || r->color.w < 0.999f) continue;
    const MaterialInfo& mat = material(r->material);
    if (mat.blend != BlendMode::Opaque || (mat.shade != ShadeMode::Lit && mat.shade != ShadeMode::Unlit)) continue;
    const Model* m = model(r->mesh);
    // One unsuitable part rules out the whole renderer, because batched_ excludes renderers and
    // not parts.
    if (m->parts.empty() || std::any_of(m->parts.begin(), m->parts.end(), [](const Part& p) {
          return p.blend || p.texture.id || p.baseColor.w < 0.999f || !p.source;
        }))
      continue;
    const Mat4& world = r->node()->localToWorld();
    const Vec3 at(world[3]);
    // floor and not truncation: with cells of 20, x = -3 falls into cell -1 while x = 3 falls into
    // 0. The node's origin decides, so a large mesh may reach beyond its cell; culling uses the
    // real bounds.
    const auto key = std::make_tuple(static_cast<int>(std::floor(at.x / cell)), static_cast<int>(std::floor(at.z / cell)),
                                     static_cast<int>(mat.shade));
    MeshData& into = merged[key];
    for (const Part& p : m->parts) {
      // Marks where this part begins, so only its own vertices get its colour.
      const auto first = into.vertices.size();
      into.append(*p.source, world);
      const Vec4 c = r->color * p.baseColor;
      for (auto i = first; i < into.vertices.size(); ++i) into.vertices[i].color *= c;
    }
    // The matrix and colour are the reference values for batchChanged; the lifetime handle tells
    // it whether the pointer is still good.
    b.members.push_back({r, r->lifetime(), world, r->color});
  }
  for (auto& [key, mesh] : merged) {
    BatchCell c;
    c.material = MaterialInfo{static_cast<ShadeMode>(std::get<2>(key)), BlendMode::Opaque};
    Vec3 lo, hi;
    mesh.boundsOf(lo, hi);
    c.centre = (lo + hi) * 0.5f;
    // Half the diagonal of the bounds: a box of 2 × 4 × 4 has a diagonal of 6, so the radius is 3.
    c.radius = glm::length(hi - lo) * 0.5f;
    c.mesh.upload(mesh);
    b.cells.push_back(std::move(c));
  }
}

// Gives the render texture a camera draws into, creating it on first use and again when the wanted
// size changes. Sizes below 1 become 1. Returns null when creation fails.
RenderTarget* SceneRenderer::targetOf(const Camera& cam) {
  int tw = std::max(1, cam.targetWidth), th = std::max(1, cam.targetHeight);
  RenderTarget& rt = targets_[cam.targetTexture];
  if (!rt.fbo || rt.width != tw || rt.height != th) {
    if (!rt.create(tw, th)) {
      // insert(...).second is true only the first time, so a target that fails in each frame is
      // logged once.
      if (reported_.insert("target:" + cam.targetTexture).second)
        Log::error("render: cannot create render texture \"" + cam.targetTexture + "\"");
      return nullptr;
    }
  }
  return &rt;
}

// Lets components draw a picture for the object they sit on, such as a water surface's mirror,
// before the viewer itself is drawn. Only hooks whose mesh is within the viewer's frustum are
// asked, which saves a whole scene pass for the others.
void SceneRenderer::drawReflections(Camera& viewer, FrameScene& s, float aspect) {
  if (s.hooks.empty()) return;
  const Frustum frustum(viewer.projectionMatrix(aspect) * viewer.viewMatrix());
  for (WillRenderObject* hook : s.hooks) {
    if (!hook->isActiveAndEnabled()) continue;
    auto* r = hook->node()->getComponent<MeshRenderer>();
    if (!r || !r->isActiveAndEnabled()) continue;
    const Model* m = model(r->mesh);
    const Mat4& world = r->node()->localToWorld();
    bool seen = false;
    for (const Part& p : m->parts) {
      Vec3 centre = transformPoint(world, (p.mesh.boundsMin + p.mesh.boundsMax) * 0.5f);
      // One visible part is enough. Half the diagonal times the largest scale encloses the part: a
      // unit box scaled by 2 gets about 0.87 × 2 = 1.73.
      seen = seen || frustum.seesSphere(centre, glm::length(p.mesh.boundsMax - p.mesh.boundsMin) * 0.5f * maxScale(world));
    }
    if (!seen) continue;
    Camera* reflection = hook->OnWillRenderObject(viewer, aspect);
    // The hook may decline by returning null or a camera that names no target.
    if (!reflection || reflection->targetTexture.empty()) continue;
    RenderTarget* rt = targetOf(*reflection);
    if (!rt) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, rt->fbo);
    // The mirror turns clockwise faces counter-clockwise on the screen.
    glFrontFace(GL_CCW);
    // While set, water does not sample a mirror's picture, since reading a texture that is being
    // drawn into is undefined in GL, and terrain uses its coarse triangles.
    mirrorPass_ = true;
    drawCamera(*reflection, s, rt->width, rt->height, true);
    mirrorPass_ = false;
    glFrontFace(GL_CW);
    ++stats_.cameras;
  }
}

// Makes the program for a shading current and points u_ at its uniform locations. glUniform calls
// act on the program in use, so this has to run before anything is written through u_. A repeated
// shading skips the bind.
void SceneRenderer::useSurface(ShadeMode shade) {
  const int mode = std::clamp(static_cast<int>(shade), 0, kShadeModes - 1);
  if (mode != current_) {
    surface_[mode].use();
    current_ = mode;
  }
  u_ = &locs_[mode];
}

void SceneRenderer::setCameraUniforms(const Mat4& viewProj, const Vec3& eye, const FrameScene& s) {
  const Vec4 f = s.settings->fogColor;
  const Vec3 top = rgb(s.settings->skyTopColor), horizon = rgb(s.settings->skyHorizonColor);
  // Uniform values belong to a program, so the camera's values are written to all of the variants.
  // Afterwards drawItem and the others can switch between them freely.
  for (int mode = 0; mode < kShadeModes; ++mode) {
    useSurface(static_cast<ShadeMode>(mode));
    glUniformMatrix4fv(u_->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(u_->cameraPos, eye.x, eye.y, eye.z);
    glUniform3f(u_->lightDir, s.lightDir.x, s.lightDir.y, s.lightDir.z);
    glUniform3f(u_->lightColor, s.lightColor.x, s.lightColor.y, s.lightColor.z);
    glUniform1f(u_->ambient, s.ambient);
    glUniform1i(u_->fog, s.settings->fog ? 1 : 0);
    glUniform3f(u_->fogColor, f.x, f.y, f.z);
    glUniform2f(u_->fogRange, s.settings->fogStartDistance, s.settings->fogEndDistance);
    glUniform1f(u_->time, s.time);
    glUniform3f(u_->skyTop, top.x, top.y, top.z);
    glUniform3f(u_->skyHorizon, horizon.x, horizon.y, horizon.z);
    glUniform2f(u_->texOffset, 0, 0);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, detail_.id);
  // Back to unit 0, the one the renderer's own picture uses.
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::drawSky(const Mat4& viewProj, const FrameScene& s) {
  // Drawn after the opaque geometry on the far plane, so only the pixels
  // nothing covers are shaded.
  glEnable(GL_DEPTH_TEST);
  // LEQUAL is needed: the cleared depth equals the far plane's, and LESS would reject the sky
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  sky_.use();
  // The inverse leads from the screen back into the world, which lets the shader find a view
  // direction without any geometry.
  Mat4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(sky_.loc("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  Vec4 t = s.settings->skyTopColor, h = s.settings->skyHorizonColor, g = s.settings->groundColor;
  glUniform3f(sky_.loc("uTop"), t.x, t.y, t.z);
  glUniform3f(sky_.loc("uHorizon"), h.x, h.y, h.z);
  glUniform3f(sky_.loc("uGround"), g.x, g.y, g.z);
  // lightDir is the way the light travels, so the sun lies the opposite way.
  Vec3 sun = -s.lightDir;
  glUniform3f(sky_.loc("uSunDir"), sun.x, sun.y, sun.z);
  glUniform3f(sky_.loc("uSunColor"), s.lightColor.x, s.lightColor.y, s.lightColor.z);
  // The three vertices have no attributes, but a core profile still wants a vertex array bound for
  // the draw.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

// Selects the program, then sets colour, picture and blending. Texture 0 means none. On return u_
// belongs to m.shade, which drawLines and drawParticles rely on for their matrices.
void SceneRenderer::setMaterial(const MaterialInfo& m, const Vec4& color, unsigned tex, Vec2 texScale) {
  useSurface(m.shade);
  glUniform4f(u_->color, color.x, color.y, color.z, color.w);
  glUniform1i(u_->useTex, tex ? 1 : 0);
  glUniform2f(u_->texScale, texScale.x, texScale.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  switch (m.blend) {
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that the target's coverage stays right: 0.5 over 1 gives 0.5
      // + 1 × 0.5 = 1, whereas the colour factors would give 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds colour weighted by alpha and leaves the target's alpha as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

// Fills the uniforms that only water needs. The water program must be current, which drawItem sees
// to by calling useSurface first.
void SceneRenderer::setWaterValues(const Renderer& r) {
  // Ripple offsets in widths of the detail picture; without a component that sets them they drift with time.
  const float t = frame_->time;
  const Vec4* a = r.values.vector("_BumpMapOffset");
  const Vec4* b = r.values.vector("_BumpMap2Offset");
  const Vec4* strength = r.values.vector("_NormalMultiplier");
  // Without components, at t = 100 the offsets are (1.0, 0.4) and (-0.6, -0.9): two directions and
  // speeds, so the layers do not move as one.
  const Vec2 ra = a ? Vec2(*a) : Vec2(t * 0.010f, t * 0.004f), rb = b ? Vec2(*b) : Vec2(t * -0.006f, t * -0.009f);
  glUniform4f(u_->ripple, ra.x, ra.y, rb.x, rb.y);
  glUniform2f(u_->rippleStrength, strength ? strength->x : 0.1f, strength ? strength->y : 0.1f);
  // The mirror's picture, never while drawing into it.
  const std::string* name = mirrorPass_ ? nullptr : r.values.texture("_ReflectionTex");
  const Mat4* proj = r.values.matrix("_ProjMatrix");
  // A picture is used only if name, matrix and a created target are all present; otherwise the
  // shader is told there is none. That also clears the flag left by the water drawn before.
  auto rt = name && proj && !name->empty() ? targets_.find(*name) : targets_.end();
  if (rt == targets_.end() || !rt->second.fbo) {
    glUniform1i(u_->hasReflection, 0);
    return;
  }
  // _ProjMatrix takes the surface's unscaled local space; the shader has world positions.
  const Vec3 scale = r.node()->lossyScale();
  // Scaling by 1/scale first cancels the node's size, so the inverse leads from the world to local
  // axes measured in world units. With a scale of 10, local 0.5 becomes 5 there.
  const Mat4 fromWorld =
      *proj * glm::inverse(r.node()->localToWorld() * glm::scale(Mat4(1.0f), Vec3(1.0f) / scale));
  glUniformMatrix4fv(u_->reflectionProj, 1, GL_FALSE, glm::value_ptr(fromWorld));
  glUniform1i(u_->hasReflection, 1);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, rt->second.color);
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::drawItem(const Item& it) {
  useSurface(it.material.shade);
  glUniformMatrix4fv(u_->model, 1, GL_FALSE, glm::value_ptr(it.model));
  // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by 2
  // turns the direction (1, 1, 0) into (0.5, 1, 0).
  Mat4 nm = glm::transpose(glm::inverse(it.model));
  glUniformMatrix4fv(u_->normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
  if (it.material.shade == ShadeMode::Water && it.renderer) setWaterValues(*it.renderer);
  setMaterial(it.material, it.color, it.texture, Vec2(1));
  it.part->mesh.draw();
  ++stats_.drawCalls;
  stats_.triangles += it.part->mesh.indexCount / 3;
}

// Draws the whole scene into the framebuffer the caller has bound. `mirrored` is set for
// reflection cameras.
void SceneRenderer::drawCamera(const Camera& cam, FrameScene& s, int width, int height, bool mirrored) {
  glViewport(0, 0, width, height);
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  Mat4 view = cam.viewMatrix();
  Mat4 proj = cam.projectionMatrix(aspect);
  Mat4 viewProj = proj * view;
  // A mirrored view does not look from the camera node's position, so the eye is worked out from
  // the matrix. Distances and the shaders' camera position depend on it.
  Vec3 eye = mirrored ? eyeOf(viewProj) : cam.node()->position();
  Vec3 camRight = cam.node()->right(), camUp = cam.node()->up();

  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;  // the sky comes after the opaque pass
    case CameraClearFlags::SolidColor:
      glClearColor(cam.clearColor.x, cam.clearColor.y, cam.clearColor.z, cam.clearColor.w);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  setCameraUniforms(viewProj, eye, s);

  opaque_.clear();
  blended_.clear();
  const Frustum frustum(viewProj);
  // Kept for drawTerrain, which culls its chunks with the same matrix.
  viewProj_ = viewProj;
  for (MeshRenderer* r : s.meshes) {
    // Batched renderers are already part of a merged cell and would otherwise be drawn twice.
    if (!r->isActiveAndEnabled() || batched_.count(r)) continue;
    const Model* m = model(r->mesh);
    if (!m) continue;
    const MaterialInfo& mat = material(r->material);
    const Mat4& world = r->node()->localToWorld();
    unsigned ownTex = texture(r->texture);
    float dist = distance(Vec3(world[3]), eye);
    float scale = maxScale(world);
    for (const Part& p : m->parts) {
      Vec3 centre = transformPoint(world, (p.mesh.boundsMin + p.mesh.boundsMax) * 0.5f);
      if (!frustum.seesSphere(centre, glm::length(p.mesh.boundsMax - p.mesh.boundsMin) * 0.5f * scale)) continue;
      // The renderer's own picture replaces the part's. The distance is measured to the node's
      // origin, so the parts of one model share it.
      Item it{r, &p, world, mat, r->color * p.baseColor, ownTex ? ownTex : p.texture.id, dist};
      bool blend = mat.blend != BlendMode::Opaque || p.blend || it.color.w < 0.999f;
      // Something opaque by name but see-through by colour or part becomes alpha blended, e.g. a
      // lit material with alpha 0.5. Additive materials keep their mode.
      if (blend && it.material.blend == BlendMode::Opaque) it.material.blend = BlendMode::Alpha;
      (blend ? blended_ : opaque_).push_back(it);
    }
  }
  // Near to far, so the depth test rejects hidden pixels before they are shaded.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
  for (const Item& it : opaque_) drawItem(it);
  static const Mat4 kIdentity(1.0f);
  for (auto& [owner, batch] : batches_)
    for (const BatchCell& c : batch.cells) {
      if (!frustum.seesSphere(c.centre, c.radius)) continue;
      useSurface(c.material.shade);
      glUniformMatrix4fv(u_->model, 1, GL_FALSE, glm::value_ptr(kIdentity));
      glUniformMatrix4fv(u_->normalMatrix, 1, GL_FALSE, glm::value_ptr(kIdentity));
      setMaterial(c.material, Vec4(1), 0, Vec2(1));
      c.mesh.draw();
      ++stats_.drawCalls;
      stats_.triangles += c.mesh.indexCount / 3;
    }
  for (TerrainRenderer* t : s.terrains)
    if (t->isActiveAndEnabled()) drawTerrain(*t, s);
  if (cam.clearFlags == CameraClearFlags::Skybox) {
    drawSky(viewProj, s);
    // drawSky binds its program directly; without this reset useSurface could take a surface
    // program for bound and skip the switch.
    current_ = -1;  // the sky's program is in use
    glEnable(GL_CULL_FACE);
  }

  // Far to near, because alpha blending is right only when the nearer layer is laid over the
  // farther one.
  std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
  // Blended surfaces are still tested against the opaque depth but do not write their own, so they
  // cannot hide one another.
  glDepthMask(GL_FALSE);
  for (const Item& it : blended_) drawItem(it);
  // Ribbons and billboards are flat and may show either side.
  glDisable(GL_CULL_FACE);
  for (LineRenderer* l : s.lines)
    if (l->isActiveAndEnabled()) drawLines(*l, eye);
  for (ParticleEmitter* p : s.particles)
    if (p->isActiveAndEnabled()) drawParticles(*p, eye, camRight, camUp);
  // Has to be restored: glClear obeys the depth mask, and the next camera clears its depth before
  // it sets the mask itself.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void SceneRenderer::drawTerrain(const TerrainRenderer& t, FrameScene& s) {
  // The physics layer's height field wins when the node has one.
  int cx = t.countX, cz = t.countZ;
  Vec2 cell = t.cellSize;
  const std::vector<float>* heights = &t.heights;
  if (auto* tc = t.node()->getComponent<TerrainCollider>(); tc && tc->countX >= 2 && tc->countZ >= 2) {
    cx = tc->countX;
    cz = tc->countZ;
    cell = tc->cellSize;
    heights = &tc->heights;
  }
  std::size_t n = static_cast<std::size_t>(std::max(cx, 0)) * static_cast<std::size_t>(std::max(cz, 0));
  // Fewer than two samples along a side make no cell, and a list that is too short would be read
  // past its end.
  if (cx < 2 || cz < 2 || heights->size() < n) return;
  TerrainMesh& tm = terrains_[&t];
  // The field is looked at once a frame, by the first camera that draws it.
  const bool checked = tm.used;
  tm.used = true;
  std::uint64_t key = tm.key;
  if (!checked) {
    key = hashBytes(heights->data(), n * sizeof(float));
    // The dimensions are hashed as well, since the same heights laid out as 3 × 8 and 4 × 6 are
    // different surfaces.
    key = hashBytes(&cx, sizeof cx, key);
    key = hashBytes(&cz, sizeof cz, key);
    key = hashBytes(&cell, sizeof cell, key);
  }
  if (tm.key != key || !tm.mesh.vao) {
    // Height at a sample; indices off the field are clamped to the edge, so slopes can be taken at
    // the border.
    auto h = [&](int x, int z) {
      x = std::clamp(x, 0, cx - 1);
      z = std::clamp(z, 0, cz - 1);
      return (*heights)[static_cast<std::size_t>(z) * static_cast<std::size_t>(cx) + static_cast<std::size_t>(x)];
    };
    // Each chunk has its own block of vertices (borders repeated), so a chunk
    // drawn alone shades only its own vertices.
    MeshData mesh;
    tm.chunks.clear();
    const int chunk = 32;  // cells along each side
    constexpr std::uint32_t kCoarse = 4;  // cells per coarse quad
    // Chunks share their border samples. A field of 65 × 65 samples has 64 cells a side and gives
    // 2 × 2 chunks of 33 × 33 vertices; the last chunk in a row may be narrower.
    for (int z0 = 0; z0 + 1 < cz; z0 += chunk)
      for (int x0 = 0; x0 + 1 < cx; x0 += chunk) {
        int x1 = std::min(x0 + chunk, cx - 1), z1 = std::min(z0 + chunk, cz - 1);
        auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        auto w = static_cast<std::uint32_t>(x1 - x0 + 1);
        Vec3 lo(kInfinity), hi(-kInfinity);
        for (int z = z0; z <= z1; ++z)
          for (int x = x0; x <= x1; ++x) {
            Vertex v;
            v.position = Vec3(static_cast<float>(x) * cell.x, h(x, z), static_cast<float>(z) * cell.y);
            // Central difference: the height change between both neighbours over two cells. The
            // normal of y = h(x, z) is then (-dx, 1, -dz).
            float dx = (h(x + 1, z) - h(x - 1, z)) / (2 * cell.x), dz = (h(x, z + 1) - h(x, z - 1)) / (2 * cell.y);
            v.normal = normalized(Vec3(-dx, 1, -dz));
            v.uv = Vec2(static_cast<float>(x), static_cast<float>(z));
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            mesh.vertices.push_back(v);
          }
        TerrainChunk c;
        c.firstIndex = static_cast<int>(mesh.indices.size());
        for (std::uint32_t z = 0; z + 1 < static_cast<std::uint32_t>(z1 - z0 + 1); ++z)
          for (std::uint32_t x = 0; x + 1 < w; ++x) {
            std::uint32_t i = base + z * w + x;
            // cross((i+w) − i, (i+1) − i) = cross(+Z, +X) = +Y: clockwise seen from above.
            mesh.indices.insert(mesh.indices.end(), {i, i + w, i + 1, i + 1, i + w, i + w + 1});
          }
        c.indexCount = static_cast<int>(mesh.indices.size()) - c.firstIndex;
        // The same chunk over every fourth sample, for reflections: rippled, nobody sees its seams.
        c.coarseFirst = static_cast<int>(mesh.indices.size());
        const auto rows = static_cast<std::uint32_t>(z1 - z0 + 1);
        for (std::uint32_t z = 0; z + 1 < rows; z += kCoarse)
          for (std::uint32_t x = 0; x + 1 < w; x += kCoarse) {
            // The far edge is clamped to the chunk's last sample: with 18 samples in a row the
            // last quad runs from 16 to 17. A full chunk needs 64 coarse quads instead of 1024,
            // and they reuse the same vertices.
            const std::uint32_t zn = std::min(z + kCoarse, rows - 1), xn = std::min(x + kCoarse, w - 1);
            const std::uint32_t a = base + z * w + x, b = base + zn * w + x, c1 = base + z * w + xn,
                                d = base + zn * w + xn;
            mesh.indices.insert(mesh.indices.end(), {a, b, c1, c1, b, d});
          }
        c.coarseCount = static_cast<int>(mesh.indices.size()) - c.coarseFirst;
        c.centre = (lo + hi) * 0.5f;
        c.radius = glm::length(hi - lo) * 0.5f;
        tm.chunks.push_back(c);
      }
    tm.mesh.upload(mesh);
    tm.key = key;
  }
  const Mat4& world = t.node()->localToWorld();
  useSurface(ShadeMode::Terrain);
  glUniformMatrix4fv(u_->model, 1, GL_FALSE, glm::value_ptr(world));
  Mat4 nm = glm::transpose(glm::inverse(world));
  glUniformMatrix4fv(u_->normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
  glUniform2f(u_->terrain, t.waterLevel, t.snowHeight);
  MaterialInfo m{ShadeMode::Terrain, BlendMode::Opaque};
  unsigned tex = texture(t.texture);
  setMaterial(m, t.color, tex, Vec2(1.0f / 8.0f));
  // Uses the matrix drawCamera stored, so this method must be called from there.
  const Frustum frustum(viewProj_);
  float scale = maxScale(world);
  for (const TerrainChunk& c : tm.chunks) {
    // Chunk spheres are in the terrain's local space and are moved and scaled here, so moving the
    // node needs no new mesh.
    if (!frustum.seesSphere(transformPoint(world, c.centre), c.radius * scale)) continue;
    const int first = mirrorPass_ ? c.coarseFirst : c.firstIndex, count = mirrorPass_ ? c.coarseCount : c.indexCount;
    tm.mesh.drawRange(first, count);
    ++stats_.drawCalls;
    stats_.triangles += count / 3;
  }
  (void)s;
}

// Builds a flat ribbon that turns towards the eye, with two vertices per point. It is rebuilt for
// each camera because its sides depend on where the eye is.
void SceneRenderer::drawLines(const LineRenderer& line, const Vec3& eye) {
  int count = line.positionCount();
  if (count < 2) return;
  streamVertices_.clear();
  streamIndices_.clear();
  const Mat4& toWorld = line.node()->localToWorld();
  auto world = [&](int i) {
    Vec3 p = line.points[static_cast<std::size_t>(i)];
    return line.useWorldSpace ? p : transformPoint(toWorld, p);
  };
  float total = 0;
  for (int i = 1; i < count; ++i) total += distance(world(i), world(i - 1));
  float along = 0;
  for (int i = 0; i < count; ++i) {
    Vec3 p = world(i);
    if (i > 0) along += distance(p, world(i - 1));
    // Direction from the previous to the next point; at both ends the missing neighbour is
    // replaced by the point itself.
    Vec3 tangent = normalized(world(std::min(i + 1, count - 1)) - world(std::max(i - 1, 0)));
    // Perpendicular to both the line and the ray to the eye, so the ribbon shows its full width.
    Vec3 side = normalized(cross(tangent, eye - p));
    // Position by length, not by index: points at 0, 1 and 4 get t = 0, 0.25 and 1. If all points
    // coincide the index is used, which avoids dividing by zero.
    float t = total > 0 ? along / total : static_cast<float>(i) / static_cast<float>(count - 1);
    float w = lerpUnclamped(line.startWidth, line.endWidth, t) * 0.5f;
    Vec4 c = glm::mix(line.startColor, line.endColor, t) * line.color;
    streamVertices_.push_back({p - side * w, Vec3(0, 1, 0), Vec2(t, 0), c});
    streamVertices_.push_back({p + side * w, Vec3(0, 1, 0), Vec2(t, 1), c});
    if (i > 0) {
      auto b = static_cast<std::uint32_t>((i - 1) * 2);
      // Two triangles join the previous pair of vertices to the current one, so the first point
      // adds none.
      streamIndices_.insert(streamIndices_.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
  }
  stream_.upload(streamVertices_, streamIndices_);
  MaterialInfo m =
      line.material.empty() ? MaterialInfo{ShadeMode::VertexColor, BlendMode::Alpha} : material(line.material);
  // `m` is a copy, so these changes do not reach the material cache. Unknown names resolve to lit
  // and thus end up as vertex colour too.
  if (m.shade == ShadeMode::Lit) m.shade = ShadeMode::VertexColor;
  if (m.blend == BlendMode::Opaque) m.blend = BlendMode::Alpha;
  // White, because the line's colour is already in the vertices.
  setMaterial(m, Vec4(1), texture(line.texture), line.textureScale);
  // The points were turned into world space above, so no further transform applies.
  const Mat4 id(1.0f);
  glUniformMatrix4fv(u_->model, 1, GL_FALSE, glm::value_ptr(id));
  glUniformMatrix4fv(u_->normalMatrix, 1, GL_FALSE, glm::value_ptr(id));
  stream_.drawRange(0, static_cast<int>(streamIndices_.size()));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<long long>(streamIndices_.size() / 3);
}

void SceneRenderer::drawParticles(const ParticleEmitter& e, const Vec3& eye, const Vec3& right, const Vec3& up) {
  const auto& ps = e.particles();
  if (ps.empty()) return;
  streamVertices_.clear();
  streamIndices_.clear();
  const Mat4& toWorld = e.node()->localToWorld();
  for (const Particle& p : ps) {
    // A particle without a lifetime counts as finished and takes the end size and colour.
    float t = p.lifetime > 0 ? clamp01(p.age / p.lifetime) : 1.0f;
    // Example: age 1 of 4 gives t = 0.25; a size going from 1 to 3 is then 1.5, so half is 0.75.
    float half = lerpUnclamped(e.startSize, e.endSize, t) * 0.5f;
    Vec4 c = glm::mix(e.startColor, e.endColor, t) * e.color;
    Vec3 pos = e.worldSpace ? p.position : transformPoint(toWorld, p.position);
    auto b = static_cast<std::uint32_t>(streamVertices_.size());
    // The camera's own axes span the quad, so the particles are parallel to the picture plane and
    // need no rotation of their own.
    Vec3 r = right * half, u = up * half;
    streamVertices_.push_back({pos - r - u, Vec3(0, 1, 0), Vec2(0, 0), c});
    streamVertices_.push_back({pos + r - u, Vec3(0, 1, 0), Vec2(1, 0), c});
    streamVertices_.push_back({pos + r + u, Vec3(0, 1, 0), Vec2(1, 1), c});
    streamVertices_.push_back({pos - r + u, Vec3(0, 1, 0), Vec2(0, 1), c});
    streamIndices_.insert(streamIndices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  (void)eye;
  stream_.upload(streamVertices_, streamIndices_);
  MaterialInfo m = e.material.empty() ? MaterialInfo{ShadeMode::Particle, BlendMode::Alpha} : material(e.material);
  if (m.shade == ShadeMode::Lit) m.shade = ShadeMode::Particle;
  if (m.blend == BlendMode::Opaque) m.blend = BlendMode::Alpha;
  setMaterial(m, Vec4(1), texture(e.texture), Vec2(1));
  const Mat4 id(1.0f);
  glUniformMatrix4fv(u_->model, 1, GL_FALSE, glm::value_ptr(id));
  glUniformMatrix4fv(u_->normalMatrix, 1, GL_FALSE, glm::value_ptr(id));
  stream_.drawRange(0, static_cast<int>(streamIndices_.size()));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<long long>(streamIndices_.size() / 3);
}

// Returns RGBA8 rows from top to bottom. For a name without a created target the result is empty
// and width and height stay untouched; both pointers may be null. Leaves framebuffer 0 bound.
std::vector<std::uint8_t> SceneRenderer::readRenderTexture(const std::string& name, int* width, int* height) const {
  auto it = targets_.find(name);
  if (it == targets_.end() || !it->second.fbo) return {};
  const RenderTarget& rt = it->second;
  glBindFramebuffer(GL_FRAMEBUFFER, rt.fbo);
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(rt.width) * static_cast<std::size_t>(rt.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, rt.width, rt.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  std::vector<std::uint8_t> rows(raw.size());
  std::size_t stride = static_cast<std::size_t>(rt.width) * 4;
  // glReadPixels delivers the bottom row first, so row 0 of the result comes from row height - 1.
  for (int y = 0; y < rt.height; ++y)
    std::memcpy(rows.data() + static_cast<std::size_t>(y) * stride,
                raw.data() + static_cast<std::size_t>(rt.height - 1 - y) * stride, stride);
  if (width) *width = rt.width;
  if (height) *height = rt.height;
  return rows;
}

}  // namespace wh
