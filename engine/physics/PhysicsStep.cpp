// One fixed step of the Bullet world.
#include "engine/core/Node.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace wh {

namespace physics_detail {

void World::step(double dt) {
  if (!(dt > 0)) return;
  lastDt = static_cast<float>(dt);
  // Exits found while the step syncs (a kinematic switch, a rebuilt shape) wait
  // for the call points at its end, so no callback runs while records are in use.
  dispatching = true;
  for (std::size_t i = 0; i < shapes.size(); ++i) syncShape(*shapes[i]);
  for (std::size_t i = 0; i < bodies.size(); ++i) syncBody(*bodies[i], dt);
  for (auto& j : joints) {
    Rigidbody* connected = j->b ? j->b->rb : nullptr;
    if (j->constraint && connected != j->fj->connectedBody) detachJoint(*j);
    if (!j->constraint && !j->fj->broken_) attachJoint(*j);
  }
  if (writeOrderDirty) {
    writeOrder.clear();
    for (auto& b : bodies) writeOrder.push_back(b.get());
    // Parents before children; among equals, the order they were made in. A
    // plain sort on both keys, because a stable sort takes a buffer from the heap.
    std::sort(writeOrder.begin(), writeOrder.end(), [](const Body* a, const Body* b) {
      return a->depth != b->depth ? a->depth < b->depth : a->id < b->id;
    });
    writeOrderDirty = false;
  }
  for (Body* b : writeOrder) moveAttachedTriggers(*b);
  stepWheels(dt);
  for (Body* b : writeOrder) {
    b->velBefore = b->rigid->getLinearVelocity();
    b->angBefore = b->rigid->getAngularVelocity();
    b->comBefore = b->rigid->getCenterOfMassPosition();
  }

  world.stepSimulation(dt, 0, dt);

  for (Body* b : writeOrder) {
    btRigidBody& r = *b->rigid;
    Rigidbody& rb = *b->rb;
    if (!b->kinematic) {
      // Per-step damping; an infinite drag stops the body outright.
      double lin = std::max(0.0, static_cast<double>(rb.drag)) * dt;
      double ang = std::max(0.0, static_cast<double>(rb.angularDrag)) * dt;
      btVector3 v = r.getLinearVelocity() * (std::isfinite(lin) ? 1.0 / (1.0 + lin) : 0.0);
      btVector3 w = r.getAngularVelocity() * (std::isfinite(ang) ? 1.0 / (1.0 + ang) : 0.0);
      double maxW = rb.maxAngularVelocity > 0 ? rb.maxAngularVelocity : 0.0;
      double wl = w.length();
      if (wl > maxW) w *= maxW / wl;
      const btTransform& t = r.getWorldTransform();
      if (!finite(v) || !finite(w) || !finite(t.getOrigin()) || !std::isfinite(t.getRotation().w())) {
        rb.warnNonFinite("state");
        btTransform back = r.getInterpolationWorldTransform();
        if (!finite(back.getOrigin())) back = nodePose(*rb.node()) * b->comLocal;
        r.setWorldTransform(back);
        v.setZero();
        w.setZero();
      }
      r.setLinearVelocity(v);
      r.setAngularVelocity(w);
    }
    if (!b->kinematic || b->writeNode) {
      btTransform nodeT = b->nodeFromBody();
      rb.node()->setPositionAndRotation(toVec(nodeT.getOrigin()), toQuat(nodeT.getRotation()));
    }
    b->writeNode = false;
  }
  for (Body* b : writeOrder) {
    b->writtenVersion = b->rb->node()->transformVersion();
    for (Shape* s : b->solids) s->writtenVersion = s->collider->node()->transformVersion();
    for (Shape* s : b->triggers) s->writtenVersion = s->collider->node()->transformVersion();
    moveAttachedTriggers(*b);
    if (b->inWorld) world.updateSingleAabb(b->rigid.get());
  }
  checkJointBreaks(dt);
  collectPairs();
  makeEvents();
  dispatchEvents();
}

}  // namespace physics_detail

}  // namespace wh
