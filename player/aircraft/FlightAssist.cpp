#include "player/aircraft/FlightAssist.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "player/aircraft/Aircraft.h"

#include <cmath>

namespace wh {

void FlightAssist::start() {
  if (!_aircraft) _aircraft = node()->getComponent<Aircraft>();
  if (!_rigidbody) _rigidbody = node()->getComponent<Rigidbody>();
}

Vec2 FlightAssist::strengths(float pitch, float roll) {
  const float w = inverseLerp(_pitchLimit, 0.0f, std::fabs(pitch));
  const float r = clamp(roll, -_rollLimit, _rollLimit) / -90.0f;
  return {w * r * _turnAssistStrength, w * r * _autoLevelStrength};
}

void FlightAssist::fixedUpdate() {
  if (!_aircraft || !_aircraft->_aircraft || !_rigidbody) return;
  if (_aircraft->_aircraft->inputThrottle_output < _minThrottle) return;
  const Vec3 e = node()->localEulerAngles();
  const Vec2 s = strengths(centre(e.x), centre(e.z));
  if (s.x == 0.0f && s.y == 0.0f) return;
  const float dt = engine()->time().deltaTime;
  _rigidbody->addTorque(kVecUp * (s.x * dt), ForceMode::Acceleration);
  _rigidbody->addTorque(node()->forward() * (s.y * dt), ForceMode::Acceleration);
}

WH_REGISTER_COMPONENT(FlightAssist, [](auto& t) {
  t.field("_aircraft", &FlightAssist::_aircraft);
  t.field("_rigidbody", &FlightAssist::_rigidbody);
});

}  // namespace wh
