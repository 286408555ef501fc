#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/menus/FreeFlightButton.h"
#include "game/menus/PlaneNameLabel.h"

namespace wh {

void PlaneNameLabel::update() {
  auto* text = node()->getComponent<Text>();
  if (!text) return;
  const int plane = GameManager::CurrentPlane();
  const std::string& name =
      plane >= 0 && plane < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(plane)] : std::string();
  if (text->text != name) text->text = name;
}

void FreeFlightButton::PlayFreeFlight() {
  if (GameManager* gm = GameManager::Get())
    gm->PlayFreeFlight();
  else
    Log::error("FreeFlightButton: no GameManager in this run");
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(PlaneNameLabel, [](auto& t) { t.field("names", &PlaneNameLabel::names); })
WH_REGISTER_COMPONENT(FreeFlightButton, [](auto& t) { t.op("PlayFreeFlight", &FreeFlightButton::PlayFreeFlight); })
