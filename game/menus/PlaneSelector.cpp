#include "game/menus/PlaneSelector.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "game/flow/GameManager.h"

namespace wh {

void PlaneSelector::awake() {
  const int count = static_cast<int>(_planes.size());
  int index = GameManager::CurrentPlane();
  if (index < 0 || index >= count || !_planes[index]) {
    Log::error("PlaneSelector: no aircraft " + std::to_string(index) + " in this scene; showing aircraft 0");
    index = 0;
  }
  // Off first, so that the shown aircraft is the only "Player" when its own
  // components wake.
  for (int i = 0; i < count; ++i)
    if (_planes[i] && i != index) _planes[i]->setActive(false);
  if (index < count && _planes[index]) _planes[index]->setActive(true);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(PlaneSelector, [](auto& t) { t.field("_planes", &PlaneSelector::_planes); })
