/*
 * Releases water from a fixed pool of drop nodes. WaterGun switches a free node on, Water restarts
 * itself in onEnable() and later switches its own node off. Being inactive is all that marks a
 * drop as free, so nothing has to be handed back.
 */
#include "missions/fire/Water.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "missions/fire/WaterUi.h"

namespace wh {

void Water::onEnable() {
  releasedAt_ = engine()->time().time;
  colliderOn_ = false;
  if (Collider* c = node()->getComponent<Collider>()) c->setEnabled(false);
  if (Rigidbody* body = node()->getComponent<Rigidbody>()) {
    // A reused body may still carry the speed of its last fall; zeroing it first makes each
    // release start at the same drop speed.
    body->setVelocity(Vec3(0));
    body->setAngularVelocity(Vec3(0));
    body->addForce(Vec3(0, -kDropSpeed, 0), ForceMode::VelocityChange);
  }
}

void Water::update() {
  const double since = engine()->time().time - releasedAt_;
  if (!colliderOn_ && since >= kColliderDelay) {
    colliderOn_ = true;
    if (Collider* c = node()->getComponent<Collider>()) c->setEnabled(true);
  }
  if (since >= kLifetime) node()->setActive(false);
}

void WaterGun::start() {
  if (!_water) return;
  pool_.reserve(kPoolSize);
  for (int i = 0; i < kPoolSize; ++i) {
    Node* drop = engine()->instantiate(*_water);
    drop->setActive(false);
    pool_.push_back(drop);
  }
}

void WaterGun::onDestroy() { pool_.clear(); }

void WaterGun::DropWater() {
  // Without an indicator in the scene only the tank limits the gun.
  if (const WaterIndicator* left = engine()->findObjectOfType<WaterIndicator>(); left && left->_chargesLeft <= 0) return;
  if (Empty()) return;
  for (Node* drop : pool_) {
    // A destroyed drop stays in the list and is passed over.
    if (drop->isDestroyed() || drop->activeSelf()) continue;
    // Placed before it is switched on, so the drop starts its fall at the gun.
    drop->setPositionAndRotation(node()->position(), node()->rotation());
    drop->setActive(true);
    // Counted only when a drop really leaves: with the whole pool in use the loop ends and the
    // tank keeps its load.
    if (_capacity > 0) --_loaded;
    return;
  }
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(Water, [](auto&) {})
WH_REGISTER_COMPONENT(WaterGun, [](auto& t) {
  t.field("_water", &WaterGun::_water);
  t.field("_capacity", &WaterGun::_capacity);
  t.field("_loaded", &WaterGun::_loaded);
  t.op("Fill", &WaterGun::Fill);
  t.op("DropWater", &WaterGun::DropWater);
})
