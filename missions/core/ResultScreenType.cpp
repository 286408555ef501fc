// The Game scene's win and lose screens are the menus' MissionInfoScreen. The
// menus library loads before this one; when it has not registered the type
// for scene files, it is registered here with the one field a mission sets.
#include "engine/core/TypeRegistry.h"
#include "game/menus/MissionInfo.h"
#include "game/menus/MissionInfoScreen.h"

namespace {

const bool resultScreenType = [] {
  if (wh::TypeRegistry::instance().find("MissionInfoScreen")) return false;
  wh::TypeBuilder<wh::MissionInfoScreen> t(wh::registerComponent<wh::MissionInfoScreen>("MissionInfoScreen"));
  t.field("_missionInfo", &wh::MissionInfoScreen::_missionInfo);
  return true;
}();

}  // namespace
