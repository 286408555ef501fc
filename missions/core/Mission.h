#pragma once
// One mission of the Game scene: a node with this component and its
// conditions. Conditions announce map marks through AddLandMark and
// RemoveLandMark; the radar subscribes to OnAddLandMark and OnRemoveLandMark
// (the sender is the mission).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "missions/core/MissionType.h"

#include <string>

namespace wh {

class Node;
class MissionInfoScreen;

class Mission : public Component {
 public:
  Node* _player = nullptr;      ///< the player aircraft's node
  Node* _spawnPoint = nullptr;  ///< position and rotation the aircraft takes at start
  MissionInfoScreen* _winScreen = nullptr;
  MissionInfoScreen* _loseScreen = nullptr;

  Event<Mission*, const LandmarkMessageEvent&> OnAddLandMark;
  Event<Mission*, const LandmarkMessageEvent&> OnRemoveLandMark;

  void AddLandMark(const std::string& id, const Vec3& position, MissionType type);
  void RemoveLandMark(const std::string& id);
};

}  // namespace wh
