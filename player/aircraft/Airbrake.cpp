#include "player/aircraft/Airbrake.h"

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "player/aircraft/Aircraft.h"

namespace wh {

void Airbrake::start() {
  if (!_rigidbody) _rigidbody = node()->getComponent<Rigidbody>();
  if (!_aircraft) _aircraft = node()->getComponent<Aircraft>();
}

float Airbrake::dragFor(float throttle, float gears) const {
  float drag = lerp(_maxDrag, _minDrag, throttle);  // lerp clamps the throttle to 0..1
  if (gears > 0.5f) drag += _gearsDrag;
  return drag;
}

void Airbrake::fixedUpdate() {
  if (!_rigidbody || !_aircraft || !_aircraft->_aircraft) return;
  const GAircraft& a = *_aircraft->_aircraft;
  _rigidbody->drag = dragFor(a.inputThrottle_output, a.inputGears_output);
}

WH_REGISTER_COMPONENT(Airbrake, [](auto& t) {
  t.field("_minDrag", &Airbrake::_minDrag);
  t.field("_rigidbody", &Airbrake::_rigidbody);
  t.field("_aircraft", &Airbrake::_aircraft);
});

}  // namespace wh
