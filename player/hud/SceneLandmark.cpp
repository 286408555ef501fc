/*
 * Calls the radars' add handler directly at start and their remove handler with the same MarkID on
 * disable, passing a null sender.
 */
#include "player/hud/SceneLandmark.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "missions/core/MissionType.h"
#include "player/hud/Radar.h"

namespace wh {

void SceneLandmark::start() {
  LandmarkMessageEvent e;
  e.MarkID = MarkID;
  // Keeps the int inside the enum's range; -1, for example, becomes 0.
  e.Objective = static_cast<MissionType>(std::clamp(Objective, 0, kMissionTypeCount - 1));
  e.Position = node()->position();
  for (Radar* r : engine()->findObjectsOfType<Radar>()) r->OnAddBlip(nullptr, e);
  shown_ = true;
}

void SceneLandmark::onDisable() {
  // Disabling before start must not remove another source's mark with the same id.
  if (!shown_) return;
  shown_ = false;
  LandmarkMessageEvent e;
  e.MarkID = MarkID;
  for (Radar* r : engine()->findObjectsOfType<Radar>()) r->OnRemoveBlip(nullptr, e);
}

WH_REGISTER_COMPONENT(SceneLandmark, [](auto& t) {
  t.field("MarkID", &SceneLandmark::MarkID);
  t.field("Objective", &SceneLandmark::Objective);
});

}  // namespace wh
