#include "engine/physics/FixedJoint.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>

namespace wh {

namespace physics_detail {

void World::addJoint(FixedJoint& fj) {
  auto j = std::make_unique<Joint>();
  j->fj = &fj;
  fj.joint_ = j.get();
  joints.push_back(std::move(j));
  // Attached at the next step, once scene files have filled in connectedBody.
}

void World::removeJoint(FixedJoint& fj) {
  auto it = std::find_if(joints.begin(), joints.end(), [&](auto& j) { return j->fj == &fj; });
  if (it == joints.end()) return;
  detachJoint(**it);
  joints.erase(it);
  fj.joint_ = nullptr;
}

void World::attachJoint(Joint& j) {
  if (j.constraint) return;
  FixedJoint& fj = *j.fj;
  Rigidbody* own = fj.node()->getComponent<Rigidbody>();
  Body* a = own ? own->body_ : nullptr;
  Body* b = nullptr;
  if (fj.connectedBody) {
    b = fj.connectedBody->body_;
    if (!b || b == a) return;  // waits until the connected body is live
  }
  if (!a || a->kinematic) return;
  // The bodies stay as they are now, relative to the joint node's frame.
  btTransform anchor = nodePose(*fj.node());
  btTransform inA = a->rigid->getWorldTransform().inverse() * anchor;
  btTransform inB = b ? b->rigid->getWorldTransform().inverse() * anchor : anchor;
  btRigidBody& rbB = b ? *b->rigid : btTypedConstraint::getFixedBody();
  j.constraint = std::make_unique<btFixedConstraint>(*a->rigid, rbB, inA, inB);
  j.constraint->setJointFeedback(&j.feedback);
  j.constraint->enableFeedback(true);
  j.feedback.m_appliedForceBodyA.setZero();
  j.feedback.m_appliedTorqueBodyA.setZero();
  j.anchorInA = inA.getOrigin();
  j.a = a;
  j.b = b;
  world.addConstraint(j.constraint.get(), !fj.enableCollision);
}

void World::detachJoint(Joint& j) {
  if (!j.constraint) return;
  world.removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.a = j.b = nullptr;
}

void World::checkJointBreaks(double) {
  for (std::size_t i = 0; i < joints.size(); ++i) {
    Joint& j = *joints[i];
    if (!j.constraint) continue;
    FixedJoint& fj = *j.fj;
    btVector3 f = j.feedback.m_appliedForceBodyA;
    // The solver reports the torque about A's centre of mass; the joint feels it at its anchor.
    btVector3 anchor = j.a->rigid->getWorldTransform() * j.anchorInA;
    btVector3 arm = anchor - j.a->rigid->getCenterOfMassPosition();
    btVector3 t = j.feedback.m_appliedTorqueBodyA - arm.cross(f);
    fj.force_ = toVec(f);
    fj.torque_ = toVec(t);
    double force = f.length(), torque = t.length();
    bool breaks = force > fj.breakForce || torque > fj.breakTorque || fj.breakForce <= 0 || fj.breakTorque <= 0;
    if (!breaks) continue;
    detachJoint(j);
    fj.broken_ = true;
    brokenJoints.push_back({&fj, static_cast<float>(force)});
  }
  // Call points after the loop: they may switch joints and bodies off.
  for (std::size_t i = 0; i < brokenJoints.size(); ++i) {
    FixedJoint* fj = brokenJoints[i].first;
    Node* n = fj->node();
    for (std::size_t k = 0; k < n->components().size(); ++k) {
      Component* c = n->components()[k].get();
      if (c->isActiveAndEnabled()) c->onJointBreak(brokenJoints[i].second);
    }
    Component::destroy(fj);
  }
  brokenJoints.clear();
}

}  // namespace physics_detail

using namespace physics_detail;

void FixedJoint::onEnable() {
  if (joint_ || broken_) return;
  if (World* w = worldFor(*this, true)) w->addJoint(*this);
}

void FixedJoint::onDisable() {
  if (!joint_) return;
  if (World* w = worldFor(*this, false)) w->removeJoint(*this);
  joint_ = nullptr;
}

void FixedJoint::onDestroy() { onDisable(); }

FixedJoint::~FixedJoint() {
  if (joint_)
    if (World* w = worldFor(*this, false)) w->removeJoint(*this);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(FixedJoint, [](auto& t) {
  t.field("connectedBody", &FixedJoint::connectedBody);
  t.field("breakForce", &FixedJoint::breakForce);
  t.field("breakTorque", &FixedJoint::breakTorque);
  t.field("enableCollision", &FixedJoint::enableCollision);
})
