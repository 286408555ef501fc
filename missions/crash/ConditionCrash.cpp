/*
 * Copies the aircraft's crash flag into the condition every frame, once start() has settled which
 * aircraft to follow.
 */
#include "missions/crash/ConditionCrash.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "missions/core/Mission.h"
#include "player/aircraft/Aircraft.h"

namespace wh {

void ConditionCrash::start() {
  // An assigned aircraft that is inactive is replaced as well, not just a missing one.
  if (!_aircraft || !_aircraft->isActiveAndEnabled()) {
    const Mission* mission = node()->getComponent<Mission>();
    Node* player = mission && mission->Player() ? mission->Player() : engine()->findWithTag("Player");
    _aircraft = player ? player->getComponent<Aircraft>() : nullptr;
  }
  if (_aircraft) return;
  Log::error("No aircraft");
  setEnabled(false);
}

void ConditionCrash::update() {
  // Follows the flag both ways: if it is cleared again, the condition becomes unmet and that
  // change is announced too.
  if (_aircraft) IsConditionMet(_aircraft->IsCrashed());
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(ConditionCrash, [](auto& t) {
  t.base("MissionCondition");
  t.field("_aircraft", &ConditionCrash::_aircraft);
})
