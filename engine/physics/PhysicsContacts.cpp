// Contact pairs, and the collision and trigger call points made from them.
#include "engine/core/Node.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>

namespace wh {

namespace physics_detail {

namespace {

// A pair counts as touching when some contact point is closer than this (m).
// Bullet keeps points up to its breaking threshold (a few cm) apart.
constexpr double kTouchDistance = 0.002;

}  // namespace

void World::collectPairs() {
  std::swap(previous, pairs);
  pairs.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    auto* o0 = static_cast<Object*>(m->getBody0()->getUserPointer());
    auto* o1 = static_cast<Object*>(m->getBody1()->getUserPointer());
    if (!o0 || !o1) continue;
    int touching = 0;
    for (int k = 0; k < m->getNumContacts(); ++k)
      if (m->getContactPoint(k).getDistance() < kTouchDistance) ++touching;
    if (touching == 0) continue;
    bool swapped = o0->id > o1->id;
    Object* a = swapped ? o1 : o0;
    Object* b = swapped ? o0 : o1;
    Pair* p = nullptr;
    for (auto& q : pairs)
      if (q.a == a && q.b == b) p = &q;
    if (!p) {
      pairs.emplace_back();
      p = &pairs.back();
      p->a = a;
      p->b = b;
      p->trigger = isTriggerObject(a) || isTriggerObject(b);
      p->contactCount = 0;
    }
    for (int k = 0; k < m->getNumContacts() && p->contactCount < Collision::kMaxContacts; ++k) {
      const btManifoldPoint& cp = m->getContactPoint(k);
      if (cp.getDistance() >= kTouchDistance) continue;
      int c = p->contactCount++;
      btVector3 onA = swapped ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
      btVector3 onB = swapped ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB();
      p->pointA[c] = onA;
      p->pointB[c] = onB;
      p->normalOnB[c] = swapped ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB;
      p->separation[c] = cp.getDistance();
      p->impulse[c] = cp.getAppliedImpulse();
      p->contactColliderA[c] = colliderOf(a, swapped ? cp.m_index1 : cp.m_index0);
      p->contactColliderB[c] = colliderOf(b, swapped ? cp.m_index0 : cp.m_index1);
      if (c == 0) {
        p->colliderA = p->contactColliderA[0];
        p->colliderB = p->contactColliderB[0];
      }
    }
  }
}

void World::makeEvents() {
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    Pair& p = pairs[i];
    if (!p.colliderA || !p.colliderB) continue;
    const Pair* before = nullptr;
    for (auto& q : previous)
      if (q.a == p.a && q.b == p.b) before = &q;
    if (before) {
      // Keep reporting the colliders the pair entered with.
      p.colliderA = before->colliderA;
      p.colliderB = before->colliderB;
    }
    events.push_back({before ? EventKind::Stay : EventKind::Enter, p.trigger, p.colliderA, p.colliderB,
                      rigidbodyOf(p.a), rigidbodyOf(p.b), static_cast<int>(i)});
  }
  for (auto& q : previous) {
    if (!q.a) continue;
    bool still = false;
    for (auto& p : pairs)
      if (p.a == q.a && p.b == q.b && p.colliderA) still = true;
    if (!still)
      events.push_back({EventKind::Exit, q.trigger, q.colliderA, q.colliderB, rigidbodyOf(q.a), rigidbodyOf(q.b), -1});
  }
  // Pairs without a collider on one side (an emptied body) are not kept.
  for (auto& p : pairs)
    if (!p.colliderA || !p.colliderB) p.a = p.b = nullptr;
}

void World::dispatchEvents() {
  dispatching = true;
  for (std::size_t i = 0; i < events.size(); ++i) {
    PendingEvent e = events[i];
    deliver(e);
  }
  events.clear();
  dispatching = false;
}

void World::endPairs(const Object* o, const Collider* c) {
  // Pairs of this step are the ones the next step compares with.
  std::size_t first = events.size();
  for (auto& p : pairs) {
    if (!p.a) continue;
    bool hit = (o && (p.a == o || p.b == o)) || (c && (p.colliderA == c || p.colliderB == c));
    if (!hit) continue;
    events.push_back({EventKind::Exit, p.trigger, p.colliderA, p.colliderB, rigidbodyOf(p.a), rigidbodyOf(p.b), -1});
    p.a = p.b = nullptr;
  }
  if (dispatching || events.size() == first) return;
  // Outside a step: call now.
  dispatching = true;
  for (std::size_t i = first; i < events.size(); ++i) {
    PendingEvent e = events[i];
    deliver(e);
  }
  events.resize(first);
  dispatching = false;
}

namespace {

btVector3 velocityAt(const Rigidbody* rb, const btVector3& p) {
  const Body* b = rb ? rb->physicsBody() : nullptr;
  if (!b) return btVector3(0, 0, 0);
  return b->velBefore + b->angBefore.cross(p - b->comBefore);
}

template <typename F>
void forReceivers(Collider* c, Rigidbody* rb, F&& f) {
  Node* n1 = c ? c->node() : nullptr;
  Node* n2 = rb ? rb->node() : nullptr;
  for (Node* n : {n1, n2 != n1 ? n2 : nullptr}) {
    if (!n) continue;
    // Call points may add components; the index loop sees them and stays valid.
    for (std::size_t i = 0; i < n->components().size(); ++i) {
      Component* comp = n->components()[i].get();
      if (comp->isActiveAndEnabled()) f(*comp);
    }
  }
}

}  // namespace

void World::deliver(const PendingEvent& e) {
  if (e.trigger) {
    auto call = [&](Collider* self, Rigidbody* selfBody, Collider* other) {
      forReceivers(self, selfBody, [&](Component& comp) {
        switch (e.kind) {
          case EventKind::Enter: comp.onTriggerEnter(*other); break;
          case EventKind::Stay: comp.onTriggerStay(*other); break;
          case EventKind::Exit: comp.onTriggerExit(*other); break;
        }
      });
    };
    call(e.colliderA, e.bodyA, e.colliderB);
    call(e.colliderB, e.bodyB, e.colliderA);
    return;
  }
  const Pair* p = e.pairIndex >= 0 ? &pairs[static_cast<std::size_t>(e.pairIndex)] : nullptr;
  for (int side = 0; side < 2; ++side) {
    Collision col;
    Collider* self = side == 0 ? e.colliderA : e.colliderB;
    Rigidbody* selfBody = side == 0 ? e.bodyA : e.bodyB;
    col.collider = side == 0 ? e.colliderB : e.colliderA;
    col.rigidbody = side == 0 ? e.bodyB : e.bodyA;
    col.node = col.collider ? col.collider->node() : nullptr;
    if (p) {
      col.contactCount = p->contactCount;
      btVector3 total(0, 0, 0);
      for (int k = 0; k < p->contactCount; ++k) {
        ContactPoint& cp = col.contacts[static_cast<std::size_t>(k)];
        btVector3 point = (p->pointA[k] + p->pointB[k]) * 0.5;
        btVector3 normal = side == 0 ? p->normalOnB[k] : -p->normalOnB[k];
        cp.point = toVec(point);
        cp.normal = toVec(normal);
        cp.separation = static_cast<float>(p->separation[k]);
        cp.impulse = static_cast<float>(p->impulse[k]);
        cp.thisCollider = side == 0 ? p->contactColliderA[k] : p->contactColliderB[k];
        cp.otherCollider = side == 0 ? p->contactColliderB[k] : p->contactColliderA[k];
        total += normal * p->impulse[k];
      }
      col.impulse = toVec(total);
      if (p->contactCount > 0) {
        btVector3 point = (p->pointA[0] + p->pointB[0]) * 0.5;
        col.relativeVelocity = toVec(velocityAt(col.rigidbody, point) - velocityAt(selfBody, point));
      }
    }
    forReceivers(self, selfBody, [&](Component& comp) {
      switch (e.kind) {
        case EventKind::Enter: comp.onCollisionEnter(col); break;
        case EventKind::Stay: comp.onCollisionStay(col); break;
        case EventKind::Exit: comp.onCollisionExit(col); break;
      }
    });
  }
}

}  // namespace physics_detail

}  // namespace wh
