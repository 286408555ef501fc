/*
 * Projects a shadow from the aircraft by casting one ray per frame and placing a node at the hit.
 * The shape is chosen once at start from the current aircraft number, while the aircraft itself is
 * checked on every frame and looked up again when needed. Missing nodes lead to a hidden shadow or
 * a fallback.
 */
#include "game/effects/ShadowCaster.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "flight/aircraft/WorldLayers.h"
#include "game/flow/GameManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace wh {

// Null covers both an index outside the list and an empty entry within it.
Node* ShadowCaster::currentShape() const {
  if (curPlane < 0 || curPlane >= static_cast<int>(shadows.size())) return nullptr;
  return shadows[static_cast<std::size_t>(curPlane)];
}

// The result is cached in the field, and it can still be null when both lookups fail, so callers
// must check it.
Node* ShadowCaster::currentAircraft() {
  if (aircraft && aircraft->activeInHierarchy() && !aircraft->isDestroyed()) return aircraft;
  aircraft = engine()->find("Airplane");
  if (!aircraft) aircraft = engine()->findWithTag("Player");
  return aircraft;
}

void ShadowCaster::start() {
  if (!lightDirection) lightDirection = engine()->find("LightDirection");
  curPlane = GameManager::CurrentPlane();
  // Every shape is switched off first, so one left active in the scene cannot show beside the
  // chosen one.
  for (Node* s : shadows)
    if (s) s->setActive(false);
  if (Node* shape = currentShape())
    shape->setActive(true);
  else
    Log::error(fmt::format("ShadowCaster on {}: no shadow shape for aircraft {} ({} shapes)", node()->path(),
                           curPlane, shadows.size()));
}

void ShadowCaster::update() {
  if (!shadow) return;
  Node* shape = currentShape();
  Node* plane = currentAircraft();
  Node* from = shadowCasterLoc ? shadowCasterLoc : plane;
  // The move comes before the origin is read, so the ray starts from this frame's position.
  if (from) node()->setPosition(from->position());
  const Vec3 origin = node()->position();
  const Vec3 dir = lightDirection ? normalized(lightDirection->position()) : Vec3(0, -1, 0);
  // A hit beyond kShowRange is hidden anyway; the shorter ray walks 50 times
  // fewer height-field cells than the default 5000 m one.
  const float reach = std::min(static_cast<float>(shadowDistance), kShowRange);
  std::optional<RaycastHit> hit;
  // Without a shape or an aircraft no ray is cast and hit stays empty; shown therefore implies
  // that both pointers used below are set.
  if (shape && plane)
    hit = engine()->system<PhysicsWorld>().raycast(origin, dir, reach, layerBit(kGroundLayer) | layerBit(kWaterLayer));
  const bool shown = hit && hit->distance <= kShowRange;
  if (shadow->activeSelf() != shown) shadow->setActive(shown);
  if (!shown) return;
  // Only the yaw is copied, so the shape stays flat while the aircraft banks or pitches.
  shape->setLocalEulerAngles(Vec3(0, plane->eulerAngles().y, 0));
  shadow->setPosition(hit->point + Vec3(0, kLift, 0));
}

WH_REGISTER_COMPONENT(ShadowCaster, [](auto& t) {
  t.field("aircraft", &ShadowCaster::aircraft);
  t.field("shadowCasterLoc", &ShadowCaster::shadowCasterLoc);
  t.field("lightDirection", &ShadowCaster::lightDirection);
  t.field("shadow", &ShadowCaster::shadow);
  t.field("shadows", &ShadowCaster::shadows);
  t.field("shadowDistance", &ShadowCaster::shadowDistance);
  t.field("curPlane", &ShadowCaster::curPlane);
});

}  // namespace wh
