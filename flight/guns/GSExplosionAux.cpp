/*
 * Runs one pooled explosion from waking to sleep. The gun wakes it, the fixed step shrinks and
 * moves it, and on timeout it returns to the gun through a weak link that reads null once the gun
 * is gone.
 */
#include "flight/guns/GSExplosionAux.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "flight/guns/GSGunAux.h"

namespace wh {

GSGunAux* GSExplosionAux::controller() const {
  auto link = controller_.lock();
  return link ? *link : nullptr;
}

bool GSExplosionAux::explosionWakeUp(GSGunAux* gun, float life, bool debug) {
  // A live explosion is left untouched, so the gun clears alive before reusing one.
  if (!alive) {
    if (ownSound && !explosionSound) explosionSound = node()->getComponent<AudioSource>();
    totalLifeTime = lifeTime = life;
    if (gun) controller_ = gun->link();
    debugEnabled = debug;
    alive = true;
    isActive = true;
    node()->setActive(true);
    if (explosionSound) explosionSound->play();
  }
  return alive;
}

bool GSExplosionAux::explosionSleep(GSExplosionAux* next) {
  nextSleeped = next;
  return true;
}

void GSExplosionAux::fixedUpdate() {
  if (alive && lifeTime >= 0.0f) {
    const float step = engine()->time().deltaTime;
    lifeTime -= step;
    // The clamp ends the last step at scale 0 instead of a negative one. With size 2 and 2.5 of 5
    // s left, the scale is 1.
    const float s = totalLifeTime > 0.0f ? std::max(lifeTime, 0.0f) / totalLifeTime * size : 0.0f;
    scale = Vec3(s);
    node()->setLocalScale(scale);
    if (speed != Vec3(0)) node()->translate(speed * step);
    if (lifeTime < 0.0f) {
      alive = false;
      if (debugEnabled) Log::info("GSExplosionAux: explosion timeout");
      if (GSGunAux* gun = controller()) {
        gun->OnExplosionDied(this);
      } else {
        Node::destroy(node());
      }
      isActive = false;
      node()->setActive(false);
    }
  } else if (!alive && isActive) {
    isActive = false;
    node()->setActive(false);
  }
}

void GSExplosionAux::onDestroy() {
  // The gun must drop its pointers before this object goes, or its pool would keep a dangling one.
  if (GSGunAux* gun = controller()) gun->forgetExplosion(this);
  controller_.reset();
}

WH_REGISTER_COMPONENT(GSExplosionAux, [](auto& t) {
  t.field("debugEnabled", &GSExplosionAux::debugEnabled);
  t.field("explosionSound", &GSExplosionAux::explosionSound);
  t.field("ownSound", &GSExplosionAux::ownSound);
  t.field("size", &GSExplosionAux::size);
  t.field("speed", &GSExplosionAux::speed);
})

}  // namespace wh
