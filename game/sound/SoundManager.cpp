#include "game/sound/SoundManager.h"

namespace wh {

void SoundManager::Death(bool /*water*/) {}
void SoundManager::CheckPoint() {}

}  // namespace wh
