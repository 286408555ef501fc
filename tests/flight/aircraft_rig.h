#pragma once
// A flight-model test aircraft built in code: a root node with a dynamic,
// gravity-free Rigidbody and a box collider, children added by the test, and
// a GAircraft whose set-up runs on the first frame (setUp()). The shared
// flight values belong to the engine, so each test's engine starts fresh.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/wind/GWindBasic.h"

#include <string>

namespace wh::testing_flight {

inline Node* child(Node* parent, std::string name, Vec3 position = Vec3(0), Vec3 scale = Vec3(1)) {
  Node* n = parent->createChild(std::move(name));
  n->setLocalPosition(position);
  n->setLocalScale(scale);
  return n;
}

/// Adds the component that a scene file naming `typeName` gets (an alias gives
/// the type it stands for), as T; null when the name is unknown or not a T.
template <typename T>
T* addComponentNamed(Node* n, std::string_view typeName) {
  const ComponentType* t = TypeRegistry::instance().find(typeName);
  return t && t->create ? dynamic_cast<T*>(t->create(*n)) : nullptr;
}

struct AircraftRig {
  explicit AircraftRig(Engine& e, std::string name = "Plane") : engine(e) {
    e.system<PhysicsWorld>();
    root = e.createNode(std::move(name));
    body = root->addComponent<Rigidbody>();
    body->mass = 1000.0f;
    body->useGravity = false;
    root->addComponent<BoxCollider>()->size = Vec3(2, 1, 6);
    aircraft = root->addComponent<GAircraft>();
  }
  /// Runs the set-up (the component's start) without a fixed step.
  void setUp() { engine.frame(0.0f); }

  Engine& engine;
  Node* root = nullptr;
  Rigidbody* body = nullptr;
  GAircraft* aircraft = nullptr;
};

/// The info lines written while it lives, in order.
struct InfoLines {
  LogCapture capture;
  std::vector<std::string> lines() const { return capture.texts(LogLevel::Info); }
};

}  // namespace wh::testing_flight
