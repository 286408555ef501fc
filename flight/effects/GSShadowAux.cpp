/*
 * Resolves the sun, container and shadow nodes by name at start, then each fixed step casts a ray
 * along the sun's direction, moves the container to the hit and sets the shadow's opacity. The
 * step relies on the nodes and scale stored at start and does nothing if one of the three nodes is
 * null. A null renderer skips only visibility and opacity. The hit distance becomes a fade value,
 * which the camera rule can lower but not raise.
 */
#include "flight/effects/GSShadowAux.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace wh {

// Rises from 0 at min to 1 at mid, then falls back to 0 at max. With the defaults, d = 75 gives 50
// / 100 = 0.5 and d = 575 gives 450 / 900 = 0.5. Below min the result is negative, which
// fixedUpdate treats as hidden.
float GSShadowAux::strength(float d) const {
  if (d < searchShadowDistanceMid) return (d - searchShadowDistanceMin) / (searchShadowDistanceMid - searchShadowDistanceMin);
  if (d < searchShadowDistanceMax) return (searchShadowDistanceMax - d) / (searchShadowDistanceMax - searchShadowDistanceMid);
  return 0.0f;
}

void GSShadowAux::start() {
  Engine& e = *engine();
  sun = e.find(searchShadowLightDirectionObjectName);
  container = e.find(searchShadowContainerObjectName);
  // With a container, only its descendants are searched, so a node of the same name elsewhere is
  // not picked up.
  shadow = container ? container->findInDescendants(searchShadowChildObjectName) : e.find(searchShadowChildObjectName);
  renderer_ = shadow ? shadow->getComponent<Renderer>() : nullptr;
  shadowScale_ = Vec3(searchShadowSize, searchShadowSize * searchShadowSizeY, searchShadowSize);
  if (shadow) shadow->setLocalScale(shadowScale_);
}

void GSShadowAux::fixedUpdate() {
  if (!sun || !container || !shadow) return;
  const Vec3 down = sun->forward();
  // Starting the ray further along keeps colliders nearer than searchShadowDistanceMin from
  // catching the shadow. The cast keeps the mask's bits: −24 becomes 0xFFFFFFE8.
  auto hit = engine()->system<PhysicsWorld>().raycast(node()->position() + down * searchShadowDistanceMin, down,
                                                      kInfinity, static_cast<std::uint32_t>(searchShadowProjectsOverLayerMask));
  if (!hit) {
    if (renderer_) renderer_->setEnabled(false);
    return;
  }
  shadow->setLocalEulerAngles(node()->localEulerAngles());
  container->setLocalScale(shadowScale_);
  // Steps back against the ray, so the container does not lie in the surface itself.
  container->setPosition(hit->point - down * 0.1f);
  float b = strength(hit->distance);
  if (searchShadowProCompat) {
    if (Camera* cam = Camera::main(*engine())) {
      const float c = distance(cam->node()->position(), container->position());
      const float from = searchShadowDistanceMinFromCamera, over = searchShadowDistanceMinFromCameraTransition;
      // With the defaults, a camera 137.5 units away limits b to 7.5 / 15 = 0.5. The distance is
      // taken to the container, so it must already have been moved to this step's hit.
      b = std::min(b, c < from ? 0.0f : (c < from + over ? (c - from) / over : 1.0f));
    }
  }
  if (b > 0.0f) {
    // Full strength with an alpha of 0.2 gives shadowAlfa 0.8 and opacity 0.2. While the shadow is
    // hidden, shadowAlfa keeps its last value.
    shadowAlfa = 1.0f - b * searchShadowAlpha;
    if (renderer_) {
      renderer_->setEnabled(true);
      renderer_->color.w = 1.0f - shadowAlfa;
    }
  } else if (renderer_) {
    renderer_->setEnabled(false);
  }
}

WH_REGISTER_COMPONENT(GSShadowAux, [](auto& t) {
  t.field("searchShadowProjectsOverLayerMask", &GSShadowAux::searchShadowProjectsOverLayerMask);
  t.field("searchShadowLightDirectionObjectName", &GSShadowAux::searchShadowLightDirectionObjectName);
  t.field("searchShadowContainerObjectName", &GSShadowAux::searchShadowContainerObjectName);
  t.field("searchShadowChildObjectName", &GSShadowAux::searchShadowChildObjectName);
  t.field("searchShadowAlpha", &GSShadowAux::searchShadowAlpha);
  t.field("searchShadowSize", &GSShadowAux::searchShadowSize);
  t.field("searchShadowSizeY", &GSShadowAux::searchShadowSizeY);
  t.field("searchShadowDistanceMin", &GSShadowAux::searchShadowDistanceMin);
  t.field("searchShadowDistanceMid", &GSShadowAux::searchShadowDistanceMid);
  t.field("searchShadowDistanceMax", &GSShadowAux::searchShadowDistanceMax);
  t.field("searchShadowProCompat", &GSShadowAux::searchShadowProCompat);
  t.field("searchShadowDistanceMinFromCamera", &GSShadowAux::searchShadowDistanceMinFromCamera);
  t.field("searchShadowDistanceMinFromCameraTransition", &GSShadowAux::searchShadowDistanceMinFromCameraTransition);
})

}  // namespace wh
