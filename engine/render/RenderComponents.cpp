#include "engine/core/Engine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"

namespace wh {

void MaterialValues::setTexture(std::string_view name, std::string_view texture) {
  for (Slot<std::string>& s : textures_)
    if (s.name == name) {
      if (s.value != texture) s.value.assign(texture);
      return;
    }
  textures_.push_back({std::string(name), std::string(texture)});
}

void MaterialValues::clear() {
  vectors_.clear();
  matrices_.clear();
  textures_.clear();
}

Mat4 Camera::projectionMatrix(float aspect) const {
  if (customProjection) return *customProjection;
  // Left-handed view space (+Z forward) into OpenGL clip space.
  return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect, nearClipPlane, farClipPlane);
}

Mat4 Camera::viewMatrix() const {
  const Node* n = node();
  if (!n) return Mat4(1.0f);
  Vec3 p = n->position();
  return glm::lookAtLH(p, p + n->forward(), n->up());
}

Vec3 Camera::worldToViewportPoint(const Vec3& world, float aspect) const {
  const Vec4 clip = projectionMatrix(aspect) * viewMatrix() * Vec4(world, 1.0f);
  const float depth = node() ? dot(world - node()->position(), node()->forward()) : clip.w;
  if (clip.w == 0.0f) return Vec3(0.5f, 0.5f, depth);
  // Behind the camera the division flips the point through the centre, as usual for viewport points.
  return Vec3(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, depth);
}

void Camera::viewportPointToRay(Vec2 viewport, float aspect, Vec3& origin, Vec3& direction) const {
  const Mat4 inv = glm::inverse(projectionMatrix(aspect) * viewMatrix());
  const float x = viewport.x * 2.0f - 1.0f, y = viewport.y * 2.0f - 1.0f;
  Vec4 nearPoint = inv * Vec4(x, y, -1.0f, 1.0f);
  Vec4 farPoint = inv * Vec4(x, y, 1.0f, 1.0f);
  origin = Vec3(nearPoint) / nearPoint.w;
  direction = normalized(Vec3(farPoint) / farPoint.w - origin);
}

namespace {
// Walks the tree without building lists: guns and cursors ask every fixed step.
void findMainCamera(const Node& n, Camera*& tagged, Camera*& best) {
  if (tagged || !n.activeInHierarchy()) return;
  for (auto& c : n.components()) {
    auto* cam = dynamic_cast<Camera*>(c.get());
    if (!cam || cam->isDestroyed() || !cam->enabled() || !cam->targetTexture.empty()) continue;
    if (n.compareTag("MainCamera")) {
      tagged = cam;
      return;
    }
    if (!best || cam->depth > best->depth) best = cam;
  }
  for (auto& ch : n.children()) findMainCamera(*ch, tagged, best);
}
}  // namespace

Camera* Camera::main(Engine& engine) {
  Camera* tagged = nullptr;
  Camera* best = nullptr;
  for (const Scene* s : {&engine.activeScene(), &engine.persistentScene()})
    for (auto& r : s->roots()) findMainCamera(*r, tagged, best);
  return tagged ? tagged : best;
}

float ParticleEmitter::random01() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void ParticleEmitter::spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  const Node* n = node();
  Vec3 side(random01() - 0.5f, random01() - 0.5f, random01() - 0.5f);
  Vec3 dir = n ? n->forward() : kVecForward;
  p.velocity = (dir + side * (2.0f * spread)) * startSpeed;
  p.position = worldSpace && n ? n->position() : Vec3(0);
  p.lifetime = lifetime;
  particles_.push_back(p);
}

void ParticleEmitter::emit(int count) {
  for (int i = 0; i < count; ++i) spawn();
}

void ParticleEmitter::update() {
  Engine* e = engine();
  float dt = e ? e->time().deltaTime : 0.0f;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting) return;
  carry_ += rate * dt;
  while (carry_ >= 1.0f) {
    carry_ -= 1.0f;
    spawn();
  }
}

}  // namespace wh

using namespace wh;
WH_ENUM_NAMES(wh::CameraClearFlags, {{wh::CameraClearFlags::Skybox, "Skybox"},
                                     {wh::CameraClearFlags::SolidColor, "SolidColor"},
                                     {wh::CameraClearFlags::Depth, "Depth"},
                                     {wh::CameraClearFlags::Nothing, "Nothing"}})

WH_REGISTER_COMPONENT(Renderer, [](auto& t) {
  t.field("material", &Renderer::material);
  t.field("color", &Renderer::color);
  t.field("texture", &Renderer::texture);
  t.field("castShadows", &Renderer::castShadows);
})
WH_REGISTER_COMPONENT(MeshRenderer, [](auto& t) {
  t.base("Renderer");
  t.field("mesh", &MeshRenderer::mesh);
})
WH_REGISTER_COMPONENT(LineRenderer, [](auto& t) {
  t.base("Renderer");
  t.field("points", &LineRenderer::points);
  t.field("startColor", &LineRenderer::startColor);
  t.field("endColor", &LineRenderer::endColor);
  t.field("startWidth", &LineRenderer::startWidth);
  t.field("endWidth", &LineRenderer::endWidth);
  t.field("textureScale", &LineRenderer::textureScale);
  t.field("useWorldSpace", &LineRenderer::useWorldSpace);
})
WH_REGISTER_COMPONENT(ParticleEmitter, [](auto& t) {
  t.base("Renderer");
  t.field("emitting", &ParticleEmitter::emitting);
  t.field("rate", &ParticleEmitter::rate);
  t.field("lifetime", &ParticleEmitter::lifetime);
  t.field("startSpeed", &ParticleEmitter::startSpeed);
  t.field("spread", &ParticleEmitter::spread);
  t.field("startSize", &ParticleEmitter::startSize);
  t.field("endSize", &ParticleEmitter::endSize);
  t.field("startColor", &ParticleEmitter::startColor);
  t.field("endColor", &ParticleEmitter::endColor);
  t.field("gravity", &ParticleEmitter::gravity);
  t.field("worldSpace", &ParticleEmitter::worldSpace);
  t.field("maxParticles", &ParticleEmitter::maxParticles);
  t.op("Emit", &ParticleEmitter::emit);
})
WH_REGISTER_COMPONENT(StaticBatch, [](auto& t) { t.field("cellSize", &StaticBatch::cellSize); })
WH_REGISTER_COMPONENT(Camera, [](auto& t) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClipPlane", &Camera::nearClipPlane);
  t.field("farClipPlane", &Camera::farClipPlane);
  t.field("depth", &Camera::depth);
  t.field("clearColor", &Camera::clearColor);
  t.field("clearFlags", &Camera::clearFlags);
  t.field("targetTexture", &Camera::targetTexture);
  t.field("targetWidth", &Camera::targetWidth);
  t.field("targetHeight", &Camera::targetHeight);
})
WH_REGISTER_COMPONENT(DirectionalLight, [](auto& t) {
  t.field("color", &DirectionalLight::color);
  t.field("intensity", &DirectionalLight::intensity);
  t.field("ambient", &DirectionalLight::ambient);
})
