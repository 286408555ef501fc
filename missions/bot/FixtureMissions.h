#pragma once
// FixtureMissions: the root of a file of small missions that the mission bot
// and the tests fly (content/missions/Fixtures.json). Child N is mission N;
// when the node wakes it switches on the child of the current mission
// (GameManager::CurrentMission) and nothing for free flight (0) or a number it
// does not hold. The game's own missions are switched on by the menus'
// mission manager instead.
#include "engine/core/Component.h"

#include <string>

namespace wh {

class Scene;

class FixtureMissions : public Component {
 public:
  void awake() override;

  /// Adds the nodes of scene file `file` to the live `scene`, its fixture
  /// missions in the place of the game's own missions of the same numbers
  /// (the scene's MissionManager runs them); the error naming the file and
  /// the place, empty on success.
  static std::string AddToScene(Scene& scene, const std::string& file);
};

}  // namespace wh
