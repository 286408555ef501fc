#include "player/controls/TiltControls.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "player/aircraft/Aircraft.h"

#include <cmath>

namespace wh {

namespace {
/// Unsigned angle between two 2D vectors in degrees; 90 (neutral pitch) when
/// either is (nearly) zero: a device on its edge, or never calibrated, has no
/// pitch to read, and a zero angle would mean full nose-down.
float angle2(Vec2 a, Vec2 b) {
  const float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (d < 1e-6f) return 90.0f;
  return std::acos(clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
}
}  // namespace

void TiltControls::start() {
  if (!_aircraft) _aircraft = node()->getComponent<Aircraft>();
  Calibrate();
}

void TiltControls::Calibrate() {
  const Vec3 a = engine()->input().acceleration();
  _offsetZY = Vec2(a.y, -a.z);
}

Vec2 TiltControls::targets(const Vec3& a) const {
  const float h = 90.0f - std::acos(clamp(a.x, -1.0f, 1.0f)) * kRad2Deg;
  const float v = angle2(_offsetZY, Vec2(a.z, a.y)) - 90.0f;
  const float span = 2.0f * _hardLimit;
  return {clamp01((h + _hardLimit) / span), clamp01((v + _hardLimit) / span)};
}

void TiltControls::fixedUpdate() {
  if (!_aircraft) return;
  const Vec2 t = targets(engine()->input().acceleration());
  const float dt = engine()->time().deltaTime;
  _aircraft->setAilerons(smoothDamp(_aircraft->Ailerons(), t.x, _xSpeed, _turnTime, dt, _maxSpeed));
  _aircraft->setElevator(smoothDamp(_aircraft->Elevator(), t.y, _zySpeed, _turnTime, dt, _maxSpeed));
}

WH_REGISTER_COMPONENT(TiltControls, [](auto& t) {
  t.field("_hardLimit", &TiltControls::_hardLimit);
  t.field("_aircraft", &TiltControls::_aircraft);
  t.field("_offsetZY", &TiltControls::_offsetZY);
  t.field("_turnTime", &TiltControls::_turnTime);
  t.field("_xSpeed", &TiltControls::_xSpeed);
  t.field("_zySpeed", &TiltControls::_zySpeed);
  t.field("_maxSpeed", &TiltControls::_maxSpeed);
  t.op("Calibrate", &TiltControls::Calibrate);
});

}  // namespace wh
