/*
 * Fills the objective text once at start, with no later refresh if the mission changes.
 */
#include "player/hud/ObjectiveLabel.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/menus/MissionInfo.h"

namespace wh {

void ObjectiveLabel::start() {
  const MissionInfo* info = GameManager::CurrentMission() > 0 ? GameManager::CurrentMissionInfo() : nullptr;
  const std::string text = info ? info->_description : std::string();
  // An empty text is written too, which clears any placeholder set in the scene.
  if (Text* label = node()->getComponent<Text>()) label->text = text;
  if (panel) panel->setActive(!text.empty());
}

WH_REGISTER_COMPONENT(ObjectiveLabel, [](auto& t) { t.field("panel", &ObjectiveLabel::panel); });

}  // namespace wh
