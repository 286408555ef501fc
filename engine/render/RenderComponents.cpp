#include "engine/core/Engine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"

namespace wh {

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
