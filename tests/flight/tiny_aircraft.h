#pragma once
// The smallest aircraft that flies the fixed step: a root node with a
// kinematic Rigidbody (it stays where a test puts it) and a GAircraft, with
// discovery logging off. Children added before the first step are discovered.
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"

#include <string>

namespace wh::testing_flight {

struct TinyAircraft {
  explicit TinyAircraft(Engine& engine, std::string name = "Plane") {
    root = engine.createNode(std::move(name));
    body = root->addComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    aircraft = root->addComponent<GAircraft>();
    aircraft->globalDebugNodes = false;
    aircraft->globalRenderForceVectors = false;
    aircraft->initializeLineRenderers = false;
  }
  Node* root = nullptr;
  Rigidbody* body = nullptr;
  GAircraft* aircraft = nullptr;
};

}  // namespace wh::testing_flight
