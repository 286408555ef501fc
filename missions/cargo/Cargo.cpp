#include "missions/cargo/Cargo.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "missions/cargo/CargoTrigger.h"

namespace wh {

bool Cargo::Hanging() const {
  const FixedJoint* joint = node()->getComponent<FixedJoint>();
  return !released_ && joint && joint->enabled() && !joint->isBroken() && joint->breakForce > 0;
}

void Cargo::Drop() {
  if (released_ || !isActiveAndEnabled()) return;
  released_ = true;
  if (FixedJoint* joint = node()->getComponent<FixedJoint>()) {
    // A zero break force would only break the joint after the next step, which
    // would still hold the load and swallow the kick: let go at once.
    joint->breakForce = 0;
    joint->setEnabled(false);
  }
  if (Rigidbody* body = node()->getComponent<Rigidbody>()) {
    // The heavy mass first: the velocity change is turned into an impulse with the mass of the moment.
    body->mass = kDropMass;
    body->addForce(Vec3(0, -kDropKick, 0), ForceMode::VelocityChange);
  }
  dropping_ = true;
  colliderOn_ = false;
  droppedAt_ = engine()->time().time;
}

void Cargo::update() {
  if (!dropping_) return;
  const double since = engine()->time().time - droppedAt_;
  if (!colliderOn_ && since >= kColliderDelay) {
    colliderOn_ = true;
    if (Collider* c = node()->getComponent<Collider>()) c->setEnabled(true);
  }
  if (since >= kColliderDelay + kMissReportDelay) {
    dropping_ = false;
    reportMissedLoad(engine());
  }
}

void Cargo::onDisable() { dropping_ = false; }

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(Cargo, [](auto& t) { t.op("Drop", &Cargo::Drop); })
