#include "flight/controller/GAircraftController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/pivots/GPivot.h"

#include <string>

namespace wh {
namespace {

using Type = GAircraftController::TAircraftControllerType;

float wrap(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

std::string typeName(Type t) {
  for (const auto& [value, name] : EnumNames<Type>::names())
    if (value == t) return name;
  return std::to_string(static_cast<int>(t));
}

}  // namespace

void GAircraftController::start() {
  aircraft = node()->getComponent<GAircraft>();
  if (Engine* e = engine()) target = e->find(targetNodeName);
  if (type != Type::bypass && type != Type::helicopter_autolevel)
    Log::warning(node()->name() + ": GAircraftController type " + typeName(type) +
                 " is not built yet; it flies as bypass");
}

void GAircraftController::fixedUpdate() {
  if (!aircraft) return;
  if (type == Type::helicopter_autolevel) {
    helicopterAutolevel();
    return;
  }
  publish(aircraft->inputAilerons_output, aircraft->inputElevator_output, aircraft->inputRudder_output,
          aircraft->inputThrottle_output);
}

void GAircraftController::publish(float ailerons, float elevator, float rudder, float throttle) {
  GPivot::setAnyPivot("cailerons", ailerons);
  GPivot::setAnyPivot("celevator", elevator);
  GPivot::setAnyPivot("crudder", rudder);
  GPivot::setAnyPivot("cthrottle", throttle);
}

void GAircraftController::helicopterAutolevel() {
  GAircraft& a = *aircraft;
  const Vec3 raw = node()->eulerAngles();
  const float pitch = wrap(raw.x), heading = wrap(raw.y), bank = wrap(raw.z);

  // Heading follower, r = 0.9, taken the short way round.
  if (auto_rudder_target - heading > 180.0f) auto_rudder_target -= 360.0f;
  if (auto_rudder_target - heading < -180.0f) auto_rudder_target += 360.0f;
  auto_rudder_target = auto_rudder_target * 0.9f + heading * 0.1f;

  // Height follower: the throttle answers the height lost since the follower caught up.
  const float height = node()->position().y;
  auto_throttle_target = auto_throttle_target * 0.99f + height * 0.01f;
  auto_throttle = clamp((auto_throttle_target - height) * 0.4f, 0.2f, 0.8f);

  auto_ailerons = clamp01(bank * 0.01f + 0.5f);
  auto_elevator = clamp01(pitch * 0.01f + 0.5f);
  auto_rudder = clamp01((auto_rudder_target - heading) * 0.4f + 0.5f);

  const float ailerons = auto_ailerons * 0.2f + a.inputAilerons_output * 0.8f;
  const float elevator = auto_elevator * 0.2f + a.inputElevator_output * 0.8f;
  const float rudder = auto_rudder * 0.2f + a.inputRudder_output * 0.8f;
  publish(ailerons, elevator, rudder, auto_throttle * 0.4f + a.inputThrottle_output * 0.6f);
  a.inputAilerons_internal = ailerons;
  a.inputElevator_internal = elevator;
  a.inputRudder_internal = rudder;
  a.inputThrottle_output = auto_throttle * 0.4f + (a.inputThrottle_internal + a.kThrottle_aft) * 0.6f;
}

WH_REGISTER_COMPONENT(GAircraftController, [](auto& t) {
  using C = GAircraftController;
  t.field("aircraft", &C::aircraft);
  t.field("type", &C::type);
  t.field("target", &C::target);
  t.field("targetNodeName", &C::targetNodeName);
  t.field("pitchLimit", &C::pitchLimit);
  t.field("pitchMultiplier", &C::pitchMultiplier);
  t.field("yawLimit", &C::yawLimit);
  t.field("yawMultiplier", &C::yawMultiplier);
  t.field("rollLimit", &C::rollLimit);
  t.field("rollMultiplier", &C::rollMultiplier);
  t.field("auto_ailerons", &C::auto_ailerons);
  t.field("auto_elevator", &C::auto_elevator);
  t.field("auto_rudder", &C::auto_rudder);
  t.field("auto_throttle", &C::auto_throttle);
  t.field("auto_ailerons_filtered", &C::auto_ailerons_filtered);
  t.field("auto_elevator_filtered", &C::auto_elevator_filtered);
  t.field("auto_rudder_filtered", &C::auto_rudder_filtered);
  t.field("auto_throttle_filtered", &C::auto_throttle_filtered);
  t.field("auto_ailerons_filter_coeficient", &C::auto_ailerons_filter_coeficient);
  t.field("auto_elevator_filter_coeficient", &C::auto_elevator_filter_coeficient);
  t.field("auto_rudder_filter_coeficient", &C::auto_rudder_filter_coeficient);
  t.field("auto_throttle_filter_coeficient", &C::auto_throttle_filter_coeficient);
  t.field("auto_rudder_target", &C::auto_rudder_target);
  t.field("auto_throttle_target", &C::auto_throttle_target);
});

}  // namespace wh
