#include "flight/rig/GSCameraParticleAux.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace wh {

void GSCameraParticleAux::start() {
  if (!followCamera)
    if (Camera* cam = Camera::main(*engine())) followCamera = cam->node();
  if (followCamera) {
    const Vec3 at = followCamera->position();
    followCameraLastPosition = Vec3(at.x, std::min(at.y, maxHeight), at.z);
  }
}

void GSCameraParticleAux::fixedUpdate() {
  if (!followCamera || followCamera->isDestroyed()) return;
  // The height is cut before the difference: above the ceiling, cutting after it
  // would feed the whole height excess into the filter every step.
  const Vec3 camera = followCamera->position();
  const Vec3 at(camera.x, std::min(camera.y, maxHeight), camera.z);
  deltaFiltered = deltaFiltered * 0.9f + (at - followCameraLastPosition) * 0.1f;
  followCameraLastPosition = at;
  node()->setPosition(followCameraLastPosition + deltaFiltered * kLead);
}

WH_REGISTER_COMPONENT(GSCameraParticleAux, [](auto& t) {
  t.field("followCamera", &GSCameraParticleAux::followCamera);
  t.field("maxHeight", &GSCameraParticleAux::maxHeight);
  t.field("followCameraMoveVector", &GSCameraParticleAux::followCameraMoveVector);
});

}  // namespace wh
