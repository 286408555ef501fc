/*
 * Keeps one program-wide function pointer, through which a scene gets its target source.
 */
#include "missions/bot/BotTarget.h"

namespace wh {

namespace {
BotTargetFactory& factory() {
  // Function-local, so registration during static initialisation already works.
  static BotTargetFactory f = nullptr;
  return f;
}
}  // namespace

void setMissionTargetFactory(BotTargetFactory f) { factory() = f; }

std::unique_ptr<BotTargetSource> makeMissionTargets(Scene& scene) {
  return factory() ? factory()(scene) : nullptr;
}

}  // namespace wh
