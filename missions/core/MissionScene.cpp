/*
 * Resolves a collider to its aircraft and a node name to a playing sound. Each step passes null
 * on, so a caller only has to test the final result, or nothing at all for a sound.
 */
#include "missions/core/MissionScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "player/aircraft/Aircraft.h"

namespace wh {

Aircraft* aircraftOf(const Collider& collider) {
  Node* n = collider.node();
  return n ? n->getComponentInParent<Aircraft>() : nullptr;
}

void playNotification(Engine* engine, std::string_view nodeName) {
  Node* n = engine ? engine->find(nodeName) : nullptr;
  if (AudioSource* source = n ? n->getComponent<AudioSource>() : nullptr) source->play();
}

}  // namespace wh
