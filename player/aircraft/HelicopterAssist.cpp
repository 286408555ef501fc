/*
 * Maps one flag to the controller's law; start() obtains the controller first, then applies the
 * flag through the same SetAutoLevel() used at run time.
 */
#include "player/aircraft/HelicopterAssist.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "flight/controller/GAircraftController.h"

namespace wh {

void HelicopterAssist::start() {
  _controller = node()->getComponent<GAircraftController>();
  if (!_controller) _controller = node()->addComponent<GAircraftController>();
  SetAutoLevel(_autoLevel);
}

void HelicopterAssist::SetAutoLevel(bool on) {
  _autoLevel = on;
  // A call before start() still counts: the choice is kept in _autoLevel and applied there.
  if (!_controller) return;
  using Law = GAircraftController::TAircraftControllerType;
  _controller->type = on ? Law::helicopter_autolevel : Law::bypass;
  // Both targets are retaken on each switch, so none is left over from an earlier height or
  // heading.
  _controller->auto_throttle_target = node()->position().y;
  _controller->auto_rudder_target = node()->eulerAngles().y;
}

WH_REGISTER_COMPONENT(HelicopterAssist, [](auto& t) {
  t.field("_autoLevel", &HelicopterAssist::_autoLevel);
  t.field("_controller", &HelicopterAssist::_controller);
  t.op("SetAutoLevel", &HelicopterAssist::SetAutoLevel);
});

}  // namespace wh
