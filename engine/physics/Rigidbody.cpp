#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsInternal.h"

namespace wh {

using namespace physics_detail;

void Rigidbody::warnNonFinite(const char* what) {
  if (warnedNonFinite_) return;
  warnedNonFinite_ = true;
  Log::warning(fmt::format("Rigidbody on \"{}\": dropped a {} that is not finite", node()->path(), what));
}

// The setting, which the next step applies.
double Rigidbody::effectiveMass() const { return (std::isfinite(mass) && mass > 0) ? mass : 1e-7; }

// --- velocity -------------------------------------------------------------------

Vec3 Rigidbody::velocity() const { return body_ ? toVec(body_->rigid->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::setVelocity(const Vec3& v) {
  if (!isFinite(v)) return warnNonFinite("velocity");
  if (body_)
    body_->rigid->setLinearVelocity(toBt(v));
  else
    pendingVelocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
  return body_ ? toVec(body_->rigid->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (!isFinite(w)) return warnNonFinite("angular velocity");
  if (body_)
    body_->rigid->setAngularVelocity(freezeRotation ? btVector3(0, 0, 0) : toBt(w));
  else
    pendingAngularVelocity_ = w;
}

Vec3 Rigidbody::getPointVelocity(const Vec3& worldPoint) const {
  if (!body_) return Vec3(0);
  const btRigidBody& r = *body_->rigid;
  return toVec(r.getVelocityInLocalPoint(toBt(worldPoint) - r.getCenterOfMassPosition()));
}

Vec3 Rigidbody::getRelativePointVelocity(const Vec3& localPoint) const {
  if (!body_) return Vec3(0);
  return getPointVelocity(toVec(body_->nodeFromBody() * toBt(localPoint * node()->lossyScale())));
}

// --- mass distribution ---------------------------------------------------------------

Vec3 Rigidbody::centerOfMass() const { return centerOfMass_; }

void Rigidbody::setCenterOfMass(const Vec3& localPoint) {
  if (!isFinite(localPoint)) return warnNonFinite("centre of mass");
  centerOfMass_ = localPoint;
  centerOfMassSet_ = true;
  if (body_)
    if (World* w = worldFor(*this, false)) w->rebuildCompound(*body_);
}

void Rigidbody::resetCenterOfMass() {
  centerOfMassSet_ = false;
  if (body_)
    if (World* w = worldFor(*this, false)) w->rebuildCompound(*body_);
}

Vec3 Rigidbody::worldCenterOfMass() const {
  if (body_) return toVec(body_->rigid->getCenterOfMassPosition());
  return node()->transformPoint(centerOfMass_);
}

Vec3 Rigidbody::inertiaTensor() const { return inertiaTensor_; }

void Rigidbody::setInertiaTensor(const Vec3& principalMoments) {
  if (!isFinite(principalMoments)) return warnNonFinite("inertia tensor");
  inertiaTensor_ = glm::max(principalMoments, Vec3(1e-12f));
  inertiaTensorSet_ = true;
  if (body_ && !body_->kinematic) {
    // Cheap: flight models write the tensor every step.
    body_->rigid->setMassProps(effectiveMass(), toBt(inertiaTensor_));
    body_->rigid->updateInertiaTensor();
  }
}

Quat Rigidbody::inertiaTensorRotation() const { return inertiaTensorRotation_; }

void Rigidbody::setInertiaTensorRotation(const Quat& q) {
  if (!isFinite(q) || glm::length(q) < 1e-6f) return warnNonFinite("inertia tensor rotation");
  inertiaTensorRotation_ = glm::normalize(q);
  inertiaRotationSet_ = true;
  if (body_)
    if (World* w = worldFor(*this, false)) w->rebuildCompound(*body_);
}

void Rigidbody::resetInertiaTensor() {
  inertiaTensorSet_ = false;
  inertiaRotationSet_ = false;
  if (body_)
    if (World* w = worldFor(*this, false)) w->rebuildCompound(*body_);
}

// --- pose -------------------------------------------------------------------------

Vec3 Rigidbody::position() const {
  if (body_) return toVec(body_->nodeFromBody().getOrigin());
  return node()->position();
}

Quat Rigidbody::rotation() const {
  if (body_) return toQuat(body_->nodeFromBody().getRotation());
  return node()->rotation();
}

void Rigidbody::setPosition(const Vec3& p) {
  if (!isFinite(p)) return warnNonFinite("position");
  node()->setPosition(p);
  if (!body_) return;
  if (World* w = worldFor(*this, false)) {
    w->teleportBody(*body_, false);
    body_->writtenVersion = node()->transformVersion();
    w->moveAttachedTriggers(*body_);
  }
}

void Rigidbody::setRotation(const Quat& q) {
  if (!isFinite(q)) return warnNonFinite("rotation");
  node()->setRotation(q);
  if (!body_) return;
  if (World* w = worldFor(*this, false)) {
    w->teleportBody(*body_, false);
    body_->writtenVersion = node()->transformVersion();
    w->moveAttachedTriggers(*body_);
  }
}

void Rigidbody::movePosition(const Vec3& p) {
  if (!isFinite(p)) return warnNonFinite("position");
  if (!body_) {
    node()->setPosition(p);
    return;
  }
  if (!body_->moveQueued) body_->moveTarget = body_->nodeFromBody();
  body_->moveTarget.setOrigin(toBt(p));
  body_->moveQueued = true;
}

void Rigidbody::moveRotation(const Quat& q) {
  if (!isFinite(q)) return warnNonFinite("rotation");
  if (!body_) {
    node()->setRotation(q);
    return;
  }
  if (!body_->moveQueued) body_->moveTarget = body_->nodeFromBody();
  body_->moveTarget.setRotation(toBt(glm::normalize(q)));
  body_->moveQueued = true;
}

// --- forces ---------------------------------------------------------------------

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  if (!body_) return;
  if (!isFinite(force)) return warnNonFinite("force");
  btVector3 f = toBt(force);
  switch (mode) {
    case ForceMode::Force: body_->force += f; break;
    case ForceMode::Acceleration: body_->force += f * effectiveMass(); break;
    case ForceMode::Impulse: body_->impulse += f; break;
    case ForceMode::VelocityChange: body_->impulse += f * effectiveMass(); break;
  }
}

void Rigidbody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
  if (!body_) return;
  if (!isFinite(localForce)) return warnNonFinite("force");
  addForce(toVec(body_->nodeFromBody().getBasis() * toBt(localForce)), mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (!body_) return;
  if (!isFinite(force) || !isFinite(worldPoint)) return warnNonFinite("force");
  btVector3 f = toBt(force);
  // A node moved since the layer last wrote it is teleported before the
  // forces act, so the arm is taken from its new pose.
  const btVector3 com = node()->transformVersion() != body_->writtenVersion
                            ? toBt(node()->transformPoint(centerOfMass_))
                            : body_->rigid->getCenterOfMassPosition();
  btVector3 arm = toBt(worldPoint) - com;
  switch (mode) {
    case ForceMode::Acceleration: f *= effectiveMass(); [[fallthrough]];
    case ForceMode::Force:
      body_->force += f;
      body_->torque += arm.cross(f);
      break;
    case ForceMode::VelocityChange: f *= effectiveMass(); [[fallthrough]];
    case ForceMode::Impulse:
      body_->impulse += f;
      body_->angImpulse += arm.cross(f);
      break;
  }
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
  if (!body_) return;
  if (!isFinite(torque)) return warnNonFinite("torque");
  btVector3 t = toBt(torque);
  switch (mode) {
    case ForceMode::Force: body_->torque += t; break;
    case ForceMode::Acceleration: body_->angAccel += t; break;
    case ForceMode::Impulse: body_->angImpulse += t; break;
    case ForceMode::VelocityChange: body_->angVelChange += t; break;
  }
}

void Rigidbody::addRelativeTorque(const Vec3& localTorque, ForceMode mode) {
  if (!body_) return;
  if (!isFinite(localTorque)) return warnNonFinite("torque");
  addTorque(toVec(body_->nodeFromBody().getBasis() * toBt(localTorque)), mode);
}

void Rigidbody::refreshShape() {
  if (body_)
    if (World* w = worldFor(*this, false)) w->rebuildCompound(*body_);
}

// --- call points ------------------------------------------------------------------

void Rigidbody::onEnable() {
  if (body_) return;
  if (World* w = worldFor(*this, true)) w->addBody(*this);
}

void Rigidbody::onDisable() {
  if (!body_) return;
  if (World* w = worldFor(*this, false)) w->removeBody(body_);
  body_ = nullptr;
}

void Rigidbody::onDestroy() { onDisable(); }

Rigidbody::~Rigidbody() {
  if (body_)
    if (World* w = worldFor(*this, false)) w->removeBody(body_);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(Rigidbody, [](auto& t) {
  t.field("mass", &Rigidbody::mass);
  t.field("drag", &Rigidbody::drag);
  t.field("angularDrag", &Rigidbody::angularDrag);
  t.field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
  t.field("useGravity", &Rigidbody::useGravity);
  t.field("isKinematic", &Rigidbody::isKinematic);
  t.field("freezeRotation", &Rigidbody::freezeRotation);
  t.op("WakeUp", &Rigidbody::wakeUp);
})
