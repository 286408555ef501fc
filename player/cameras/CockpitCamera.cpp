/*
 * Swaps an exterior view and a cockpit view by flipping the active state of three nodes. The
 * current aircraft number picks the cockpit and the model from two separate tables, and both must
 * yield a node before anything is flipped; otherwise the exterior view is forced.
 */
#include "player/cameras/CockpitCamera.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameManager.h"
#include "game/menus/PlaneSelector.h"

namespace wh {

void CockpitCamera::SwitchCamera() {
  const int n = GameManager::CurrentPlane();
  const auto i = static_cast<std::size_t>(n);
  Node* cockpit = n >= 0 && i < _cockpits.size() ? _cockpits[i] : nullptr;
  Node* model = _planeSelector && n >= 0 && i < _planeSelector->_planes.size() ? _planeSelector->_planes[i] : nullptr;
  if (!cockpit || !model) {
    if (!warned_) {
      Log::error("CockpitCamera on " + node()->path() + ": no cockpit or model for aircraft " + std::to_string(n) +
                 "; keeping the exterior view");
      warned_ = true;
    }
    if (_exteriorCamera) _exteriorCamera->setActive(true);
    if (model) model->setActive(true);
    if (cockpit) cockpit->setActive(false);
    return;
  }
  // Each node flips its own state, so the views alternate only if the cockpit starts inactive
  // while the exterior camera and the model start active.
  if (_exteriorCamera) _exteriorCamera->setActive(!_exteriorCamera->activeSelf());
  model->setActive(!model->activeSelf());
  cockpit->setActive(!cockpit->activeSelf());
}

WH_REGISTER_COMPONENT(CockpitCamera, [](auto& t) {
  t.field("_cockpits", &CockpitCamera::_cockpits);
  t.field("_exteriorCamera", &CockpitCamera::_exteriorCamera);
  t.field("_planeSelector", &CockpitCamera::_planeSelector);
  t.op("SwitchCamera", &CockpitCamera::SwitchCamera);
});

}  // namespace wh
