#include "player/aircraft/Aircraft.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "flight/aircraft/GAircraft.h"

namespace wh {

void Aircraft::awake() {
  // Early, silent look-up, so other components may write channels in their own start.
  _aircraft = node()->getComponent<GAircraft>();
}

void Aircraft::start() {
  _aircraft = node()->getComponent<GAircraft>();
  if (!_aircraft) Log::error("No aircraft.");
}

float Aircraft::Elevator() const { return _aircraft ? _aircraft->inputElevator_output : 0.5f; }
void Aircraft::setElevator(float v) {
  if (!_aircraft) return;
  claim(_aircraft->inputElevatorSource);
  _aircraft->inputElevator_output = v;
}

float Aircraft::Ailerons() const { return _aircraft ? _aircraft->inputAilerons_output : 0.5f; }
void Aircraft::setAilerons(float v) {
  if (!_aircraft) return;
  claim(_aircraft->inputAileronsSource);
  _aircraft->inputAilerons_output = v;
}

float Aircraft::Rudder() const { return _aircraft ? _aircraft->inputRudder_output : 0.5f; }
void Aircraft::setRudder(float v) {
  if (!_aircraft) return;
  claim(_aircraft->inputRudderSource);
  _aircraft->inputRudder_output = v;
}

float Aircraft::Throttle() const { return _aircraft ? _aircraft->inputThrottle_output : 0.0f; }
void Aircraft::setThrottle(float v) {
  if (!_aircraft) return;
  claim(_aircraft->inputThrottleSource);
  _aircraft->inputThrottle_output = v;
}

float Aircraft::Brakes() const { return _aircraft ? _aircraft->inputBrakes_output : 0.0f; }
void Aircraft::setBrakes(float v) {
  if (!_aircraft) return;
  claim(_aircraft->inputBrakesSource);
  _aircraft->inputBrakes_output = v;
}

float Aircraft::LandingGears() const { return _aircraft ? _aircraft->inputGears_output : 1.0f; }
void Aircraft::setLandingGears(float v) {
  if (!_aircraft) return;
  claim(_aircraft->inputGearsSource);
  _aircraft->inputGears_output = v;
}

bool Aircraft::IsCrashed() const { return _aircraft && _aircraft->isCrashed; }
void Aircraft::setIsCrashed(bool crashed) {
  if (_aircraft) _aircraft->isCrashed = crashed;
}

WH_REGISTER_COMPONENT(Aircraft, [](auto& t) {
  t.field("_aircraft", &Aircraft::_aircraft);
  t.field("_grounded", &Aircraft::_grounded);
  t.op("SetElevator", &Aircraft::setElevator);
  t.op("SetAilerons", &Aircraft::setAilerons);
  t.op("SetRudder", &Aircraft::setRudder);
  t.op("SetThrottle", &Aircraft::setThrottle);
  t.op("SetBrakes", &Aircraft::setBrakes);
  t.op("SetLandingGears", &Aircraft::setLandingGears);
});

}  // namespace wh
