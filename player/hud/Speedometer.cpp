/*
 * Derives speed from how far the player moved between fixed steps and passes it to the label
 * through show, which start also calls so that a reading stands before the first step.
 */
#include "player/hud/Speedometer.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace wh {

void Speedometer::start() {
  if (!_label) _label = node()->getComponent<Text>();
  if (!_player) _player = engine()->findWithTag("Player");
  if (_player) {
    _lastposition = _player->position();
    tracking_ = true;
  }
  show();
}

void Speedometer::fixedUpdate() {
  if (!_player) _player = engine()->findWithTag("Player");
  if (!_player) return;
  const Vec3 p = _player->position();
  // A player found late has no earlier position to compare with; measuring from the stored one
  // could show a false burst of speed.
  if (!tracking_) {
    _lastposition = p;
    tracking_ = true;
    return;
  }
  const float dt = engine()->time().deltaTime;
  _displacement = p - _lastposition;
  // Moving 2 m in 0.02 s is 100 m/s, about 194 kn. A zero step gives 0 instead of a division by
  // zero.
  _speed = dt > 0 ? glm::length(_displacement) / dt * _mpsToKnots : 0.0f;
  _lastposition = p;
  show();
}

void Speedometer::show() {
  shown_.show(_label, static_cast<double>(_speed), _format);
}

WH_REGISTER_COMPONENT(Speedometer, [](auto& t) {
  t.field("_format", &Speedometer::_format);
  t.field("_player", &Speedometer::_player);
  t.field("_label", &Speedometer::_label);
  t.field("_lastposition", &Speedometer::_lastposition);
  t.field("_displacement", &Speedometer::_displacement);
  t.field("_speed", &Speedometer::_speed);
});

}  // namespace wh
