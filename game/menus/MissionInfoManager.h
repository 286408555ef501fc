#pragma once
// The mission table on the game-manager node, in menu order: entry 0 is free
// flight, entries 1..10 the missions of aircraft 0, 11..20 those of aircraft 1,
// and so on.
#include "engine/core/Component.h"

#include <vector>

namespace wh {

class MissionInfo;

class MissionInfoManager : public Component {
 public:
  std::vector<MissionInfo*> _missionInfos;

  /// Position of the first entry whose id is `id`; 0, with the error
  /// "MissionInfo not found.", when none is.
  int GetMissionInfoIndex(int id) const;
  /// The entry at `index`, null outside the table.
  MissionInfo* GetMissionInfo(int index) const;
};

}  // namespace wh
