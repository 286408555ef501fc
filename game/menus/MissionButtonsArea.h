#pragma once
// The row of mission cards: card i shows mission table entry
// CurrentPlane x cards + 1 + i, so with ten cards aircraft 2 shows entries
// 21..30. Refreshed whenever it is enabled and when the hangar pages.
#include "engine/core/Component.h"

#include <vector>

namespace wh {

class GameManager;
class MissionInfoManager;
class MissionButton;

class MissionButtonsArea : public Component {
 public:
  GameManager* _gameManager = nullptr;
  MissionInfoManager* _missionInfoManager = nullptr;
  std::vector<MissionButton*> _buttons;  ///< ten: the missions of one aircraft

  void UpdateButtons();
  int CalculateMissionOffset() const;

  void onEnable() override { UpdateButtons(); }
};

/// The surviving game manager's mission table (else the first in the loaded scenes); null when there is none.
MissionInfoManager* missionTable();

}  // namespace wh
