/*
 * Turns attitude, velocity, target direction or pointer position into control commands, one law
 * per fixed step. start() resolves the aircraft and the target, then fixedUpdate() picks the law
 * by type, and the law records what it measured in a Step that writeStatus() prints. The laws
 * share followers and filters whose state sits in public fields and carries over from step to
 * step, even across a change of type. Results leave by two routes: named pivot values through
 * publish(), or the aircraft's channel fields written directly.
 */
#include "flight/controller/GAircraftController.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/CanvasSystem.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/pivots/GPivot.h"

#include <cmath>
#include <cstdio>

namespace wh {
namespace {

using Type = GAircraftController::TAircraftControllerType;

// Below this a horizontal part counts as none (world units).
constexpr float kNoLength = 1e-4f;

}  // namespace

// Wrapping puts level flight in the middle of the range, so a pitch of 358° reads as −2 and the
// proportional laws get a small error instead of a huge one. The heading then jumps at ±180°,
// which headingFollower() has to absorb.
Vec3 GAircraftController::attitude(const Node& n) {
  const Vec3 raw = n.eulerAngles();
  return Vec3(wrap(raw.x), wrap(raw.y), wrap(raw.z));
}

// A velocity with 50 horizontal and −5 vertical gives atan2(5, 50), about 5.7° of descent.
float GAircraftController::flightPathAngle(const Vec3& velocity, float fallback) {
  const float horizontal = std::hypot(velocity.x, velocity.z);
  // Both parts must be tiny before the fallback applies: a purely vertical climb still has a
  // direction and goes on to give −90°.
  if (horizontal < kNoLength && std::fabs(velocity.y) < kNoLength) return fallback;
  return std::atan2(-velocity.y, horizontal) * kRad2Deg;
}

// For d = (100, 100, 100) and forward = (0, 0, 1) the horizontal length is 141.4, so elevation is
// about 35.3°; ahead and right are both 100, so bearing is 45°.
GAircraftController::TargetAngles GAircraftController::targetAngles(const Vec3& d, const Vec3& forward) {
  TargetAngles a;
  const float horizontal = std::hypot(d.x, d.z);
  if (horizontal >= kNoLength || std::fabs(d.y) >= kNoLength) a.elevation = std::atan2(d.y, horizontal) * kRad2Deg;
  const float forwardHorizontal = std::hypot(forward.x, forward.z);
  // Leaves the elevation already computed in place; only the bearing stays 0, so the caller gets
  // no turn command out of rounding noise.
  if (horizontal < kNoLength || forwardHorizontal < kNoLength) return a;
  // Right of a horizontal forward (x, 0, z) in this left-handed, y-up world is (z, 0, −x).
  const float ahead = d.x * forward.x + d.z * forward.z, right = d.x * forward.z - d.z * forward.x;
  // Both products carry the same length factors, which cancel in atan2, so neither vector needs
  // normalising. A target behind comes out near ±180°.
  a.bearing = std::atan2(right, ahead) * kRad2Deg;
  return a;
}

void GAircraftController::start() {
  // Replaces whatever the field held before. Without a GAircraft on the node it becomes null and
  // fixedUpdate() does nothing.
  aircraft = node()->getComponent<GAircraft>();
  // A target set in the scene stays when no node carries the name.
  if (Engine* e = engine())
    if (Node* named = e->find(targetNodeName)) target = named;
  status_[0] = '\0';
}

void GAircraftController::fixedUpdate() {
  if (!aircraft) return;
  // A fresh Step each time: laws that measure nothing, or return early for want of a target, show
  // zeros for the angles in the status line.
  Step s;
  switch (type) {
    case Type::helicopter_autolevel: helicopterAutolevel(s); break;
    case Type::airplane_autolevel: airplaneAutolevel(s); break;
    case Type::airplane_goto:
    case Type::airplaned_goto:
    case Type::airplanep_goto: airplaneGoto(s); break;
    case Type::airplane2_goto: airplane2Goto(s); break;
    case Type::airplaned: airplaned(); break;
    case Type::airplane_fast_autolevel: airplaneFastAutolevel(s); break;
    case Type::basic_touch_control: basicTouchControl(); break;
    case Type::bypass:
    default:
      publish(aircraft->inputAilerons_output, aircraft->inputElevator_output, aircraft->inputRudder_output,
              aircraft->inputThrottle_output);
      break;
  }
  writeStatus(s);
}

void GAircraftController::publish(float ailerons, float elevator, float rudder, float throttle) {
  GPivot::setAnyPivot("cailerons", ailerons);
  GPivot::setAnyPivot("celevator", elevator);
  GPivot::setAnyPivot("crudder", rudder);
  GPivot::setAnyPivot("cthrottle", throttle);
}

// With a filtered command of 0.6 and a pilot value of 0.5, the ailerons publish 0.52 and the
// elevator 0.57. The mix is returned so that airplanep_goto can copy it into the outputs.
Vec3 GAircraftController::publishSetP(float throttle) {
  const GAircraft& a = *aircraft;
  const Vec3 mix(auto_ailerons_filtered * 0.2f + a.inputAilerons_output * 0.8f,
                 auto_elevator_filtered * 0.7f + a.inputElevator_output * 0.3f, a.inputRudder_output);
  publish(mix.x, mix.y, mix.z, throttle);
  return mix;
}

// With the target at 170° and the heading at −170°, the difference of 340° moves the target to
// −190°; at r = 0.9 it then becomes −188°, which is 18° from the heading rather than 342°.
void GAircraftController::headingFollower(float heading, float r) {
  // Taken the short way round.
  if (auto_rudder_target - heading > 180.0f) auto_rudder_target -= 360.0f;
  if (auto_rudder_target - heading < -180.0f) auto_rudder_target += 360.0f;
  // The result may lie outside ±180°. That does no harm, since the laws use just its difference
  // from the heading and the next call shifts it by 360° again if needed.
  auto_rudder_target = auto_rudder_target * r + heading * (1.0f - r);
}

void GAircraftController::heightFollower() {
  // The throttle answers the height lost since the follower caught up.
  const float height = node()->position().y;
  auto_throttle_target = auto_throttle_target * 0.99f + height * 0.01f;
  // Being 1 unit below the followed height gives 0.4, and 2 units or more reach the 0.8 limit.
  // Level or climbing flight rests on the 0.2 floor.
  auto_throttle = clamp((auto_throttle_target - height) * 0.4f, 0.2f, 0.8f);
}

// At the default weight of 0.01 a filtered value covers about 63 % of a sudden command change in
// 100 steps. The raw commands must be set first, as each filter reads its own.
void GAircraftController::filterAll() {
  filter(auto_ailerons_filtered, auto_ailerons, auto_ailerons_filter_coeficient);
  filter(auto_elevator_filtered, auto_elevator, auto_elevator_filter_coeficient);
  filter(auto_rudder_filtered, auto_rudder, auto_rudder_filter_coeficient);
  filter(auto_throttle_filtered, auto_throttle, auto_throttle_filter_coeficient);
}

void GAircraftController::elevatorFromPitch(float a) {
  // ±45° maps to the whole travel around 0.75; the command stays a channel value.
  a = clamp(wrap(a), -45.0f, 45.0f);
  // Level gives 0.75 and 10° nose down gives 0.92. The channel limit of 1 is already reached at
  // 15°, while the lower end needs the full −45°.
  auto_elevator = clamp01(a / 45.0f * 0.75f + 0.75f);
  filter(auto_elevator_filtered, auto_elevator, auto_elevator_filter_coeficient);
  aircraft->inputElevator_internal = auto_elevator_filtered * 0.5f + aircraft->inputElevator_internal * 0.5f;
}

// A bank of 6° gives 0.6, and the ±15° clamp keeps the command within 0.25 to 0.75. The ez
// argument is the measured bank and goes into the debug line alone, for comparison with the
// steered one.
void GAircraftController::aileronsFromBank(float bank, float ez) {
  bank = clamp(bank, -15.0f, 15.0f);
  auto_ailerons = bank / 15.0f * 0.25f + 0.5f;
  filter(auto_ailerons_filtered, auto_ailerons, auto_ailerons_filter_coeficient);
  GAircraft& a = *aircraft;
  a.inputAilerons_internal = auto_ailerons_filtered * 0.5f + a.inputAilerons_internal * 0.5f;
  if (a.globalDebugNodes) {
    char line[128];
    std::snprintf(line, sizeof line, "%g // %g // %g // %g", a.inputAilerons_internal, auto_ailerons, bank, ez);
    a.log(line);
  }
}

Vec2 GAircraftController::pointerOffset() const {
  const auto* ui = engine() ? engine()->findSystem<CanvasSystem>() : nullptr;
  const float width = ui ? static_cast<float>(ui->screenWidth()) : 0.0f;
  const float height = ui ? static_cast<float>(ui->screenHeight()) : 0.0f;
  // Guards the divisions below.
  if (width <= 0.0f || height <= 0.0f) return Vec2(0);
  const Vec2 p = engine()->input().mousePosition();
  return Vec2((p.x - width * 0.5f) / width, (p.y - height * 0.5f) / height);
}

bool GAircraftController::primaryHeld() const { return engine() && engine()->input().getMouseButton(0); }

void GAircraftController::helicopterAutolevel(Step& s) {
  GAircraft& a = *aircraft;
  s.e = attitude(*node());
  headingFollower(s.e.y, 0.9f);
  heightFollower();

  // Ailerons and elevator saturate at 50°: a 20° bank with the left wing down gives 0.7. The
  // rudder gain is far steeper and saturates at 1.25° of heading error.
  auto_ailerons = clamp01(s.e.z * 0.01f + 0.5f);
  auto_elevator = clamp01(s.e.x * 0.01f + 0.5f);
  auto_rudder = clamp01((auto_rudder_target - s.e.y) * 0.4f + 0.5f);

  const float ailerons = auto_ailerons * 0.2f + a.inputAilerons_output * 0.8f;
  const float elevator = auto_elevator * 0.2f + a.inputElevator_output * 0.8f;
  const float rudder = auto_rudder * 0.2f + a.inputRudder_output * 0.8f;
  // Reads the throttle output before it is overwritten further down, so the published mix uses the
  // value left in the channel and not this step's result.
  publish(ailerons, elevator, rudder, auto_throttle * 0.4f + a.inputThrottle_output * 0.6f);
  a.inputAilerons_internal = ailerons;
  a.inputElevator_internal = elevator;
  a.inputRudder_internal = rudder;
  // The pilot's share: the keys' value, or an on-screen control's. A control
  // writes the channel itself (and claims it: source user), which the mix
  // below overwrites every step, so its value is kept from when it changed.
  float pilot = a.inputThrottle_internal + a.kThrottle_aft;
  if (a.inputThrottleSource == GAircraft::TAxisSource::user) {
    // A value that differs from what the law last wrote must come from the control. If the law
    // wrote 0.52 and the control then sets 0.9, 0.9 is kept for later steps too; with
    // auto_throttle at 0.5 the output becomes 0.2 + 0.54 = 0.74.
    if (lawThrottle_ >= 0 && a.inputThrottle_output != lawThrottle_) controlThrottle_ = a.inputThrottle_output;
    if (controlThrottle_ >= 0) pilot = controlThrottle_;
  }
  a.inputThrottle_output = auto_throttle * 0.4f + pilot * 0.6f;
  // Must follow the write above: the exact comparison in the next step relies on both holding the
  // same float.
  lawThrottle_ = a.inputThrottle_output;
}

void GAircraftController::airplaneAutolevel(Step& s) {
  s.e = attitude(*node());
  // The path angle replaces the nose pitch because an aircraft can sink with its nose up. Without
  // a Rigidbody the Euler pitch stays.
  if (const auto* body = node()->getComponent<Rigidbody>()) s.e.x = flightPathAngle(body->velocity(), s.e.x);
  headingFollower(s.e.y, 0.99f);
  heightFollower();
  auto_ailerons = clamp01(s.e.z * 0.01f + 0.5f);
  // A descent of 2° gives 0.85; the command saturates at 3.5° down and 6.5° up.
  auto_elevator = clamp01(s.e.x * 0.1f + 0.65f);
  auto_rudder = clamp01((auto_rudder_target - s.e.y) * 0.1f + 0.5f);
  filterAll();
  publishSetP(auto_throttle_filtered * 0.4f + aircraft->inputThrottle_output * 0.6f);
}

void GAircraftController::airplaneGoto(Step& s) {
  if (!target) return;
  GAircraft& a = *aircraft;
  s.e = attitude(*node());
  if (const auto* body = node()->getComponent<Rigidbody>()) s.e.x = flightPathAngle(body->velocity(), s.e.x);
  s.aim = targetAngles(target->position() - node()->position(), node()->forward());
  // Pitch counts nose down as positive, so adding the elevation of a higher target asks for more
  // nose-up elevator. From a level path, a target 10° above gives 20.
  const float pitch = wrap(s.e.x + pitchMultiplier * clamp(s.aim.elevation, -pitchLimit, pitchLimit));
  // A target 20° to the right adds 30, as if the left wing were that much too low. The command is
  // neutral once the aircraft banks 30° to the right.
  const float bank = s.e.z + yawMultiplier * clamp(s.aim.bearing, -yawLimit, yawLimit);
  headingFollower(s.e.y, 0.99f);
  heightFollower();
  auto_ailerons = clamp01(rollLimit / 45.0f * 0.01f * bank + 0.5f);
  auto_elevator = clamp01(pitch * 0.1f + 0.65f);
  auto_rudder = clamp01((auto_rudder_target - s.e.y) * 0.1f + 0.5f);
  filterAll();
  // airplaned_goto has still updated its followers and filters above, so the status line shows its
  // commands.
  if (type != Type::airplaned_goto) {
    const Vec3 mix = publishSetP(1.0f);
    a.inputThrottle_output = 1.0f;
    if (type == Type::airplanep_goto) {
      a.inputAilerons_output = mix.x;
      a.inputElevator_output = mix.y;
      a.inputRudder_output = mix.z;
    }
  }
  a.inputGears_internal_enabled = a.inputFlaps_internal_enabled = a.speed <= 100.0f;
}

void GAircraftController::airplane2Goto(Step& s) {
  if (!target) return;
  s.e = attitude(*node());
  s.aim = targetAngles(target->position() - node()->position(), node()->forward());
  const Vec2 m = pointerOffset() * 1.5f;
  // Saturates with the pointer 8 % of the width or 20 % of the height from the centre, because the
  // offset is already multiplied by 1.5.
  const float mx = clamp(m.x, -0.12f, 0.12f), my = clamp(m.y, -0.3f, 0.3f);
  // The pointer can add up to 50.4°, but aileronsFromBank() cuts the sum to ±15°, so with level
  // wings full command comes at mx of about 0.036.
  aileronsFromBank(wrap(s.e.z + mx * 140.0f * 3.0f), s.e.z);
  elevatorFromPitch(my * 140.0f * 2.0f + s.e.x);
  aircraft->inputRudder_internal = (mx * 1.2f + 0.5f) * 0.5f + aircraft->inputRudder_internal * 0.5f;
}

void GAircraftController::airplaned() {
  GAircraft& a = *aircraft;
  const Vec2 m = pointerOffset() * 2.0f;
  // The elevator gets the full 0 to 1 range, reached a quarter of the screen from the centre; the
  // ailerons below stay within 0.35 to 0.65.
  a.inputElevator_internal = (clamp(m.y, -0.5f, 0.5f) + 0.5f) * 0.5f + a.inputElevator_internal * 0.5f;
  a.inputAilerons_internal = (clamp(m.x, -0.15f, 0.15f) + 0.5f) * 0.5f + a.inputAilerons_internal * 0.5f;
  a.inputThrottle_output = primaryHeld() ? 1.0f : 0.0f;
}

void GAircraftController::airplaneFastAutolevel(Step& s) {
  s.e = attitude(*node());
  // Without a target the law points at the world origin.
  const Vec3 d = (target ? target->position() : Vec3(0)) - node()->position();
  s.aim = targetAngles(d, node()->forward());
  aileronsFromBank(s.e.z, s.e.z);
  elevatorFromPitch(s.e.x);
  // Settles at the centred 0.5, halving the distance each step: 0.9 becomes 0.7, then 0.6.
  aircraft->inputRudder_internal = aircraft->inputRudder_internal * 0.5f + 0.25f;
}

void GAircraftController::basicTouchControl() {
  GAircraft& a = *aircraft;
  const Vec2 m = pointerOffset();
  // Writes the outputs, not the internal values as airplaned() does. Full elevator comes at an
  // eighth of the screen height from the centre, full ailerons at a quarter of the width.
  a.inputElevator_output = (clamp(m.y * 4.0f, -0.5f, 0.5f) + 0.5f) * 0.5f + a.inputElevator_output * 0.5f;
  a.inputAilerons_output = (clamp(m.x * 2.0f, -0.5f, 0.5f) + 0.5f) * 0.5f + a.inputAilerons_output * 0.5f;
  a.inputThrottle_output = primaryHeld() ? 1.0f : 0.0f;
}

void GAircraftController::writeStatus(const Step& s) {
  // + 0 prints a negative zero as 0.
  std::snprintf(status_.data(), status_.size(),
                "AUTOPILOT / AUTOLEVEL / this module is still in alpha state, use with caution!: (%g, %g) (%g, %g, %g) -- "
                "%g, %g; %g == %g",
                s.aim.bearing + 0.0f, s.aim.elevation + 0.0f, s.e.x + 0.0f, s.e.y + 0.0f, s.e.z + 0.0f,
                auto_ailerons + 0.0f, auto_elevator + 0.0f, auto_rudder_target + 0.0f, s.e.y + 0.0f);
}

// The working state of the followers and filters is registered beside the settings, so it can be
// reached by name as well.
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
