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
  // The turn assist fades out while the nose already leads the flight path
  // (seen from above) into the turn, gone at _slipLimit degrees: its fixed
  // angular acceleration (40 rad/s² at full bank at 50 steps per second) would
  // otherwise slew an aircraft with a real fin sideways instead of turning it.
  const Vec3 v = _rigidbody->velocity();
  const Vec3 nose = node()->forward();
  const float across = v.z * nose.x - v.x * nose.z;  // (v × nose)·up, horizontal parts
  const float along = v.x * nose.x + v.z * nose.z;
  const float lead = std::atan2(across, along) * kRad2Deg * (s.x < 0.0f ? -1.0f : 1.0f);
  const float turnShare = clamp(1.0f - lead / _slipLimit, 0.0f, 1.0f);
  // The wings are levelled when stick and pedals are let go: the levelling
  // fades out as the ailerons or the rudder move off centre, gone at
  // _controlHold of the channel, so it never overpowers the pilot's own roll
  // (mass is ignored, and a heavy aircraft's full aileron gives less angular
  // acceleration than it).
  const GAircraft& model = *_aircraft->_aircraft;
  const float input = std::max(std::fabs(model.inputAilerons_output - 0.5f), std::fabs(model.inputRudder_output - 0.5f));
  const float levelShare = clamp(1.0f - input / _controlHold, 0.0f, 1.0f);
  _rigidbody->addTorque(kVecUp * (s.x * dt * turnShare), ForceMode::Acceleration);
  _rigidbody->addTorque(node()->forward() * (s.y * dt * levelShare), ForceMode::Acceleration);
}

WH_REGISTER_COMPONENT(FlightAssist, [](auto& t) {
  t.field("_aircraft", &FlightAssist::_aircraft);
  t.field("_rigidbody", &FlightAssist::_rigidbody);
});

}  // namespace wh
