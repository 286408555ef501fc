#pragma once
// Shows the chosen aircraft of the "Game" scene: when the scene starts, the
// node `_planes[index]` is switched on and every other entry off, so exactly
// one player aircraft (tag "Player") flies and the controls, camera and
// missions find it. The hangar's index order is the aircraft list: 0 trainer,
// 1 aerobatic, 2 bush plane, 3 water bomber, 4 the helicopter's slot.
//
// The index is GameManager.CurrentPlane (the hangar, or the command line's
// --plane, sets it); an index without an aircraft shows aircraft 0 and says so.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace wh {

class Node;

class PlaneSelector : public Component {
 public:
  std::vector<Node*> _planes;  ///< aircraft nodes by aircraft index; entries may be empty

  void awake() override;

  /// The hangar as a scene file lists it: the node names of the first
  /// PlaneSelector's `_planes`, by aircraft index ("" for an empty slot), read
  /// without building the scene. Empty, with `error` naming the file and the
  /// place, when the file cannot be read or holds no such list.
  static std::vector<std::string> readHangar(const std::string& sceneFile, std::string& error);
};

}  // namespace wh
