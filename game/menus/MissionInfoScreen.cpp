#include "game/menus/MissionInfoScreen.h"

namespace wh {

void MissionInfoScreen::AddMoneyEffect(int /*amount*/) {}

}  // namespace wh
