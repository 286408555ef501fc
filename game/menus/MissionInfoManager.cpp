/*
 * Looks missions up in two steps: an id becomes a position in the table, and a position becomes an
 * entry. Both tolerate empty slots, but they fail differently, one with position 0 and the other
 * with null.
 */
#include "game/menus/MissionInfoManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/menus/MissionInfo.h"

namespace wh {

// A linear scan that steps over null entries. A returned 0 can also be a real match at entry 0, so
// the log line is what tells a miss apart.
int MissionInfoManager::GetMissionInfoIndex(int id) const {
  for (std::size_t i = 0; i < _missionInfos.size(); ++i)
    if (_missionInfos[i] && _missionInfos[i]->_id == id) return static_cast<int>(i);
  Log::error("MissionInfo not found.");
  return 0;
}

// Null also comes back for an empty slot inside the range.
MissionInfo* MissionInfoManager::GetMissionInfo(int index) const {
  if (index < 0 || index >= static_cast<int>(_missionInfos.size())) return nullptr;
  return _missionInfos[static_cast<std::size_t>(index)];
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(MissionInfo, [](auto& t) {
  t.field("_id", &MissionInfo::_id);
  t.field("_image", &MissionInfo::_image);
  t.field("_title", &MissionInfo::_title);
  t.field("_objective1", &MissionInfo::_objective1);
  t.field("_objective2", &MissionInfo::_objective2);
  t.field("_objective3", &MissionInfo::_objective3);
  t.field("_description", &MissionInfo::_description);
  t.field("_objective1Prize", &MissionInfo::_objective1Prize);
  t.field("_objective2Prize", &MissionInfo::_objective2Prize);
  t.field("_objective3Prize", &MissionInfo::_objective3Prize);
})
WH_REGISTER_COMPONENT(MissionInfoManager, [](auto& t) { t.field("_missionInfos", &MissionInfoManager::_missionInfos); })
