/*
 * Keeps the node at its target's position from lateUpdate, leaving its rotation untouched.
 */
#include "player/cameras/OrbitCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void OrbitCamera::lateUpdate() {
  // A Target that is already set wins; the tag is searched only while it is null.
  if (!Target && AutoTargetPlayer) Target = engine()->findWithTag("Player");
  if (Target) node()->setPosition(Target->position());
}

WH_REGISTER_COMPONENT(OrbitCamera, [](auto& t) {
  t.field("Target", &OrbitCamera::Target);
  t.field("AutoTargetPlayer", &OrbitCamera::AutoTargetPlayer);
});

}  // namespace wh
