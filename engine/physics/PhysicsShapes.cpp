// Collider shapes: placing them on their bodies, compound rebuilds, mass and layer filtering.
#include "engine/core/Node.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace wh {

namespace physics_detail {

// The record is linked to its collider and stored before placeShape runs. It stays in `shapes`
// even if no Bullet shape could be built.
Shape* World::addShape(Collider& c) {
  auto owned = std::make_unique<Shape>();
  Shape* s = owned.get();
  s->id = nextId++;
  s->collider = &c;
  s->kind = shapeKindOf(c);
  c.shape_ = s;
  shapes.push_back(std::move(owned));
  placeShape(s);
  return s;
}

// Pairs are ended first, while the record and its collider link still exist. Erasing the entry
// destroys the Shape, so `s` must not be used afterwards.
void World::removeShape(Shape* s) {
  if (!s) return;
  endPairs(s, s->collider);
  detachShape(s);
  s->collider->shape_ = nullptr;
  auto it = std::find_if(shapes.begin(), shapes.end(), [s](auto& p) { return p.get() == s; });
  if (it != shapes.end()) shapes.erase(it);
}

// Takes the shape off its body or out of the Bullet world but keeps the built btCollisionShape, so
// callers can free it once nothing in Bullet points to it.
void World::detachShape(Shape* s) {
  if (Body* b = s->body) {
    auto drop = [s](std::vector<Shape*>& v) { v.erase(std::remove(v.begin(), v.end(), s), v.end()); };
    bool wasSolid = std::find(b->solids.begin(), b->solids.end(), s) != b->solids.end();
    drop(b->solids);
    drop(b->triggers);
    if (wasSolid) {
      endPairs(b, s->collider);
      // The compound holds raw pointers to its children. Rebuilding drops the pointer to this
      // shape and numbers the remaining children to match `solids` again.
      rebuildCompound(*b);
    }
  }
  if (s->object && s->inWorld) {
    endPairs(s, nullptr);
    // Bullet keeps a raw pointer to the object, so it has to leave the world before the reset
    // below frees it.
    world.removeCollisionObject(s->object.get());
    terrains.erase(std::remove(terrains.begin(), terrains.end(), s), terrains.end());
  }
  s->inWorld = false;
  s->object.reset();
  s->body = nullptr;
  s->childIndex = -1;
}

// Solids on a body end up as compound children and return early; triggers and static colliders go
// on to get an object of their own. The shape must be detached beforehand, since this adds it to
// the lists without looking for an earlier entry.
void World::placeShape(Shape* s) {
  Collider& c = *s->collider;
  Body* owner = ownerOf(c);
  s->body = owner;
  if (!buildShape(*s)) {
    s->body = nullptr;
    // Recorded on failure too, so syncShape does not take an unmoved node for a moved one.
    s->writtenVersion = c.node()->transformVersion();
    return;
  }
  btTransform colliderPose(toBt(c.node()->rotation()), toBt(c.node()->transformPoint(c.center)));
  if (owner) {
    s->localPose = nodePose(*owner->rb->node()).inverse() * colliderPose;
    if (!s->params.trigger) {
      owner->solids.push_back(s);
      rebuildCompound(*owner);
      s->writtenVersion = c.node()->transformVersion();
      return;
    }
  } else {
    s->localPose = colliderPose;
  }
  s->object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *s->object;
  o.setCollisionShape(s->shape.get());
  // The user pointer is a void* and is read back as an Object*, so the cast to the base has to
  // happen before the type is lost.
  o.setUserPointer(static_cast<Object*>(s));
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (s->params.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o.setCollisionFlags(flags);
  o.setFriction(c.material.friction);
  o.setRestitution(c.material.bounciness);
  if (owner) {
    owner->triggers.push_back(s);
    // Follows the simulated pose of the body, not its node, so the trigger lines up with the
    // compound.
    o.setWorldTransform(owner->nodeFromBody() * s->localPose * s->shapeOffset);
  } else {
    o.setWorldTransform(s->localPose * s->shapeOffset);
  }
  world.addCollisionObject(&o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  o.setActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  world.updateSingleAabb(&o);
  s->inWorld = true;
  // raycastDown reads this list, and detachShape takes the entry out again.
  if (!owner && s->kind == kTerrain) terrains.push_back(s);
  s->writtenVersion = c.node()->transformVersion();
}

// Returns at once when neither the node's transform nor the settings changed. A change in the
// shape's parameters, or in its owner after a move, leads to a full rebuild; a plain move just
// updates the pose.
void World::syncShape(Shape& s) {
  Collider& c = *s.collider;
  Node& n = *c.node();
  const bool moved = n.transformVersion() != s.writtenVersion;
  if (!moved && c.settingsVersion() == s.settingsRead) return;
  s.settingsRead = c.settingsVersion();
  // The world scale changes only with the pose: an unmoved node keeps the one built with.
  const ShapeParams now = moved ? paramsOf(c, s.kind) : paramsOf(c, s.kind, s.params.scale);
  if (!(now == s.params) || (moved && ownerOf(c) != s.body)) {
    endPairs(&s, &c);
    // Detaching comes before the reset, because the compound or the collision object still points
    // to the old shape.
    detachShape(&s);
    s.shape.reset();
    placeShape(&s);
    return;
  }
  if (!moved) return;
  s.writtenVersion = n.transformVersion();
  btTransform colliderPose(toBt(n.rotation()), toBt(n.transformPoint(c.center)));
  if (s.body) {
    s.localPose = nodePose(*s.body->rb->node()).inverse() * colliderPose;
    if (s.childIndex >= 0) {
      // The compound's origin is the centre of mass, so the node-frame pose is converted through
      // comLocal. Triggers have no child index and are placed in the world instead.
      s.body->compound->updateChildTransform(s.childIndex, s.body->comLocal.inverse() * s.localPose, true);
    } else if (s.object) {
      s.object->setWorldTransform(s.body->nodeFromBody() * s.localPose * s.shapeOffset);
      if (s.inWorld) world.updateSingleAabb(s.object.get());
    }
  } else if (s.object) {
    s.localPose = colliderPose;
    s.object->setWorldTransform(colliderPose * s.shapeOffset);
    if (s.inWorld) world.updateSingleAabb(s.object.get());
  }
}

void World::rebuildCompound(Body& b) {
  btCompoundShape& cs = *b.compound;
  Node& bodyNode = *b.rb->node();
  btTransform bodyNodeT = nodePose(bodyNode);
  // Taken before updateMass changes comLocal, so that the node pose can be kept when the centre of
  // mass moves.
  btTransform nodeT = b.inWorld || b.rigid ? b.nodeFromBody() : bodyNodeT;
  for (Shape* s : b.solids) {
    Collider& c = *s->collider;
    btTransform colliderPose(toBt(c.node()->rotation()), toBt(c.node()->transformPoint(c.center)));
    s->localPose = bodyNodeT.inverse() * colliderPose;
  }
  btTransform oldCom = b.comLocal;
  // Needs the fresh localPose values from the loop above and supplies the comLocal that the child
  // transforms below are relative to.
  updateMass(b);
  while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
  btTransform invCom = b.comLocal.inverse();
  for (std::size_t i = 0; i < b.solids.size(); ++i) {
    b.solids[i]->childIndex = static_cast<int>(i);
    cs.addChildShape(invCom * b.solids[i]->localPose, b.solids[i]->shape.get());
  }
  cs.recalculateLocalAabb();
  b.shapeDirty = false;
  // Moving the body by the new centre cancels the shift of its children. With the node at the
  // origin and the centre going from 0 to y = 1, the body moves to y = 1 and a child at y = 1 gets
  // offset 0. Joints on the body are detached because their anchors are held in the old
  // centre-of-mass frame.
  if (!(oldCom == b.comLocal)) {
    b.rigid->setWorldTransform(nodeT * b.comLocal);
    b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
    for (auto& j : joints)
      if (j->a == &b || j->b == &b) detachJoint(*j);
  }
  if (b.inWorld) world.updateSingleAabb(b.rigid.get());
}

// Derives centre of mass and inertia from the solids' volume and localPose, which must be current.
// Volumes 1 and 3 at x = 0 and x = 4 with 8 kg give shares of 2 and 6 kg and a centre at x = 3. If
// the total volume is zero, the solids share the mass equally.
void World::updateMass(Body& b) {
  Rigidbody& rb = *b.rb;
  double m = (std::isfinite(rb.mass) && rb.mass > 0) ? rb.mass : 1e-7;
  // Uniform density over the solid colliders.
  double totalVolume = 0;
  for (Shape* s : b.solids) totalVolume += s->volume;
  std::size_t n = b.solids.size();
  btVector3 com(0, 0, 0);
  if (n > 0) {
    for (Shape* s : b.solids) {
      double w = totalVolume > 0 ? s->volume / totalVolume : 1.0 / static_cast<double>(n);
      com += s->localPose.getOrigin() * w;
    }
  }
  // Replaced before the tensor is summed, so the inertia is taken about the centre that was set.
  if (rb.centerOfMassSet_) com = toBt(rb.centerOfMass_);
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  if (n == 0) {
    // No shape: a solid ball of 0.5 m.
    double k = 0.4 * m * 0.25;
    tensor = btMatrix3x3(k, 0, 0, 0, k, 0, 0, 0, k);
  }
  for (Shape* s : b.solids) {
    double w = totalVolume > 0 ? s->volume / totalVolume : 1.0 / static_cast<double>(n);
    double mi = m * w;
    btVector3 local;
    s->shape->calculateLocalInertia(mi, local);
    btMatrix3x3 R = s->localPose.getBasis();
    btMatrix3x3 D(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
    // Turns the inertia from the shape's own axes into the node frame, where the contributions can
    // be added.
    btMatrix3x3 Ii = R * D * R.transpose();
    btVector3 d = s->localPose.getOrigin() - com;
    double d2 = d.length2();
    // Parallel axis term for the shape's offset from the centre. In the example above it adds 2 ·
    // 9 + 6 · 1 = 24 kg·m² about y and z, and nothing about x.
    btMatrix3x3 parallel(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), d2 - d.y() * d.y(),
                         -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z());
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) tensor[r][c] += Ii[r][c] + mi * parallel[r][c];
  }
  btMatrix3x3 rot;
  btMatrix3x3 diag = tensor;
  // Bullet accepts just three inertia values along the body's axes, so the tensor is diagonalised
  // and the rotation to those principal axes goes into comLocal.
  diag.diagonalize(rot, 1e-12, 64);
  btVector3 principal(diag[0][0], diag[1][1], diag[2][2]);
  // A mirrored basis has no quaternion. Flipping one axis makes it a rotation and leaves the
  // inertia unchanged.
  if (rot.determinant() < 0) rot[0][2] = -rot[0][2], rot[1][2] = -rot[1][2], rot[2][2] = -rot[2][2];
  btQuaternion q;
  rot.getRotation(q);
  if (rb.inertiaRotationSet_) q = toBt(rb.inertiaTensorRotation_);
  if (rb.inertiaTensorSet_) principal = toBt(rb.inertiaTensor_);
  // Bullet treats a zero inertia as infinite, which would lock that axis. The negated test catches
  // NaN as well.
  for (int i = 0; i < 3; ++i)
    if (!(principal[i] > 1e-12)) principal[i] = 1e-12;
  // Written back so the component shows the values in use, whether derived or set.
  rb.centerOfMass_ = toVec(com);
  rb.inertiaTensor_ = toVec(principal);
  rb.inertiaTensorRotation_ = toQuat(q);
  b.comLocal = btTransform(q, com);
  if (!b.kinematic) {
    b.rigid->setMassProps(m, principal);
    b.rigid->updateInertiaTensor();
  }
  b.appliedMass = m;
  b.massDirty = false;
}

void World::refilterPairs() {
  // Re-adding every object makes the broadphase ask the filter again.
  for (auto& b : bodies)
    if (b->inWorld) {
      removeBodyFromWorld(*b);
      addBodyToWorld(*b);
    }
  // Solids have no object of their own and were refiltered with their body above.
  for (auto& s : shapes)
    if (s->object && s->inWorld) {
      world.removeCollisionObject(s->object.get());
      world.addCollisionObject(s->object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
      s->object->setActivationState(s->body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
      world.updateSingleAabb(s->object.get());
    }
}

}  // namespace physics_detail

}  // namespace wh
