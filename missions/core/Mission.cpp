#include "missions/core/Mission.h"

#include "engine/core/Log.h"

namespace wh {

void Mission::AddLandMark(const std::string& id, const Vec3& position, MissionType type) {
  if (OnAddLandMark.empty()) return;
  Log::info("Dispatching landmark");
  OnAddLandMark(this, LandmarkMessageEvent{id, type, position});
}

void Mission::RemoveLandMark(const std::string& id) {
  if (OnRemoveLandMark.empty()) return;
  Log::info("Dispatching landmark removal");
  LandmarkMessageEvent e;
  e.MarkID = id;
  OnRemoveLandMark(this, e);
}

}  // namespace wh
