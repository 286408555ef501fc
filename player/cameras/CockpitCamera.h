#pragma once
// CockpitCamera: the menu's cockpit-view switch. SwitchCamera() toggles the
// exterior camera node and, for the current aircraft n
// (GameManager::CurrentPlane), the aircraft selector's model n and the
// cockpit node n, so the two views swap each time. An n outside either
// table (a hangar with more aircraft than cockpits) logs once and keeps the
// exterior view, with the model shown.
#include "engine/core/Component.h"

#include <vector>

namespace wh {

class Node;
class PlaneSelector;

class CockpitCamera : public Component {
 public:
  std::vector<Node*> _cockpits;            ///< one cockpit node per aircraft, by aircraft index
  Node* _exteriorCamera = nullptr;
  PlaneSelector* _planeSelector = nullptr;

  void SwitchCamera();

 private:
  bool warned_ = false;
};

}  // namespace wh
