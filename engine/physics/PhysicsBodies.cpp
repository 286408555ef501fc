// Rigidbodies in the Bullet world: adding, removing, teleporting and following their nodes.
#include "engine/core/Node.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace wh {

namespace physics_detail {

namespace {

int nodeDepth(const Node* n) {
  int d = 0;
  for (; n->parent(); n = n->parent()) ++d;
  return d;
}

}  // namespace

Body* World::ownerOf(const Collider& c) const {
  for (const Node* n = c.node(); n; n = n->parent())
    for (auto& comp : n->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->body_ && !rb->isDestroyed()) return rb->body_;
  return nullptr;
}

Body* World::addBody(Rigidbody& rb) {
  auto owned = std::make_unique<Body>();
  Body* b = owned.get();
  b->id = nextId++;
  b->rb = &rb;
  b->compound = std::make_unique<btCompoundShape>(true, 0);
  btRigidBody::btRigidBodyConstructionInfo ci(1.0, nullptr, b->compound.get(), btVector3(1, 1, 1));
  ci.m_friction = 0.6;
  b->rigid = std::make_unique<btRigidBody>(ci);
  b->rigid->setUserPointer(static_cast<Object*>(b));
  b->rigid->setCollisionFlags(b->rigid->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  b->rigid->setActivationState(DISABLE_DEACTIVATION);
  b->rigid->setSleepingThresholds(0, 0);
  b->rigid->setDamping(0, 0);
  // Gravity per body (useGravity); no gyroscopic term, like the usual game engines.
  b->rigid->setFlags(BT_DISABLE_WORLD_GRAVITY);
  b->kinematic = rb.isKinematic;
  b->depth = nodeDepth(rb.node());
  rb.body_ = b;
  bodies.push_back(std::move(owned));
  writeOrderDirty = true;

  // Colliders that now belong to this body move into it.
  for (auto& s : shapes)
    if (ownerOf(*s->collider) != s->body) {
      detachShape(s.get());
      placeShape(s.get());
    }
  rebuildCompound(*b);
  b->rigid->setWorldTransform(nodePose(*rb.node()) * b->comLocal);
  b->rigid->setInterpolationWorldTransform(b->rigid->getWorldTransform());
  b->rigid->setLinearVelocity(toBt(rb.pendingVelocity_));
  b->rigid->setAngularVelocity(toBt(rb.pendingAngularVelocity_));
  b->writtenVersion = rb.node()->transformVersion();
  addBodyToWorld(*b);
  moveAttachedTriggers(*b);
  // Joints waiting for this body attach at the next step.
  return b;
}

void World::removeBody(Body* b) {
  if (!b) return;
  Rigidbody* rb = b->rb;
  rb->pendingVelocity_ = toVec(b->rigid->getLinearVelocity());
  rb->pendingAngularVelocity_ = toVec(b->rigid->getAngularVelocity());
  for (auto& j : joints)
    if (j->a == b || j->b == b) detachJoint(*j);
  for (auto& w : wheels)
    if (w.body == b) w.body = nullptr;
  endPairs(b, nullptr);
  for (Shape* s : b->triggers) endPairs(s, nullptr);
  removeBodyFromWorld(*b);
  rb->body_ = nullptr;
  // Its colliders go to the next body up, or become static.
  std::vector<Shape*> moved = b->solids;
  moved.insert(moved.end(), b->triggers.begin(), b->triggers.end());
  b->solids.clear();
  b->triggers.clear();
  for (Shape* s : moved) detachShape(s);
  auto it = std::find_if(bodies.begin(), bodies.end(), [b](auto& p) { return p.get() == b; });
  std::unique_ptr<Body> dying = std::move(*it);
  bodies.erase(it);
  writeOrderDirty = true;
  for (Shape* s : moved) placeShape(s);
}

void World::addBodyToWorld(Body& b) {
  btRigidBody& r = *b.rigid;
  int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.setMassProps(0, btVector3(0, 0, 0));
  }
  r.setCollisionFlags(flags);
  if (!b.kinematic) updateMass(b);
  r.updateInertiaTensor();
  world.addRigidBody(&r, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  r.setActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
}

void World::removeBodyFromWorld(Body& b) {
  if (!b.inWorld) return;
  world.removeRigidBody(b.rigid.get());
  b.inWorld = false;
}

void World::teleportBody(Body& b, bool sweep) {
  btTransform t = nodePose(*b.rb->node()) * b.comLocal;
  b.rigid->setWorldTransform(t);
  if (!b.kinematic || !sweep) b.rigid->setInterpolationWorldTransform(t);
  if (b.inWorld) world.updateSingleAabb(b.rigid.get());
  // A teleport may come with a new parent; most (a shot back at its muzzle)
  // keep their place in the write order.
  const int depth = nodeDepth(b.rb->node());
  if (depth != b.depth) {
    b.depth = depth;
    writeOrderDirty = true;
  }
}

void World::moveAttachedTriggers(Body& b) {
  if (b.triggers.empty()) return;
  btTransform nodeT = b.nodeFromBody();
  for (Shape* s : b.triggers) {
    s->object->setWorldTransform(nodeT * s->localPose * s->shapeOffset);
    if (s->inWorld) world.updateSingleAabb(s->object.get());
  }
}

void World::syncBody(Body& b, double dt) {
  Rigidbody& rb = *b.rb;
  btRigidBody& r = *b.rigid;
  if (rb.isKinematic != b.kinematic) {
    removeBodyFromWorld(b);
    btVector3 v = r.getLinearVelocity(), w = r.getAngularVelocity();
    b.kinematic = rb.isKinematic;
    b.massDirty = true;
    addBodyToWorld(b);
    endPairs(&b, nullptr);  // the pair rules differ for kinematic bodies
    if (!b.kinematic) {
      r.setLinearVelocity(v);
      r.setAngularVelocity(w);
    }
  }
  if (b.shapeDirty) {
    rebuildCompound(b);
  } else if (b.massDirty && !b.kinematic) {
    btTransform nodeT = b.nodeFromBody();
    updateMass(b);
    r.setWorldTransform(nodeT * b.comLocal);
    r.setInterpolationWorldTransform(r.getWorldTransform());
  }
  double m = (std::isfinite(rb.mass) && rb.mass > 0) ? rb.mass : 1e-7;
  if (!b.kinematic && m != b.appliedMass) {
    // A new mass scales the tensor with it (an explicitly set tensor stays).
    btVector3 inertia = toBt(rb.inertiaTensor_);
    if (!rb.inertiaTensorSet_ && b.appliedMass > 0) inertia *= m / b.appliedMass;
    rb.inertiaTensor_ = toVec(inertia);
    r.setMassProps(m, inertia);
    r.updateInertiaTensor();
    b.appliedMass = m;
  }
  // The world's gravity as it is, in double: g++ 12 at -O2 dropped the
  // rounding of a double → float → double round trip here for two of the
  // three components only, so optimised and unoptimised builds flew apart.
  r.setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
  r.setAngularFactor(rb.freezeRotation ? 0.0 : 1.0);

  Node& node = *rb.node();
  if (b.moveQueued) {
    b.moveQueued = false;
    b.writeNode = true;
    btTransform t = b.moveTarget * b.comLocal;
    r.setWorldTransform(t);
    if (!b.kinematic) r.setInterpolationWorldTransform(t);
  } else if (node.transformVersion() != b.writtenVersion) {
    teleportBody(b, true);
    b.writtenVersion = node.transformVersion();
  }

  if (!b.kinematic) {
    btMatrix3x3 invI = r.getInvInertiaTensorWorld();
    btVector3 torque = b.torque;
    if (!b.angAccel.isZero()) {
      // I = inverse of the inverse tensor (regular for a dynamic body).
      torque += invI.inverse() * b.angAccel;
    }
    if (!b.force.isZero()) r.applyCentralForce(b.force);
    if (!torque.isZero()) r.applyTorque(torque);
    if (!b.impulse.isZero()) r.applyCentralImpulse(b.impulse);
    if (!b.angImpulse.isZero()) r.applyTorqueImpulse(b.angImpulse);
    if (!b.angVelChange.isZero()) r.setAngularVelocity(r.getAngularVelocity() + b.angVelChange * r.getAngularFactor());
    // Torque impulses ignore the angular factor in Bullet; a frozen body stays frozen.
    if (rb.freezeRotation) r.setAngularVelocity(btVector3(0, 0, 0));
  }
  b.force.setZero();
  b.torque.setZero();
  b.impulse.setZero();
  b.angImpulse.setZero();
  b.angAccel.setZero();
  b.angVelChange.setZero();
  (void)dt;
}

}  // namespace physics_detail

}  // namespace wh
