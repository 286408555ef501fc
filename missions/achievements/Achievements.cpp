#include "missions/achievements/Achievements.h"

namespace wh {

void Achievements::OnLevelComplete() {}

}  // namespace wh
