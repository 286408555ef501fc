#include "missions/bot/BotHelicopter.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "flight/controller/GAircraftController.h"
#include "player/aircraft/Aircraft.h"
#include "player/aircraft/HelicopterAssist.h"

#include <algorithm>
#include <cmath>

namespace wh {
namespace {

constexpr float kNoSurface = 3000;  // m: the longest look down
constexpr float kAirborne = 1.0f;   // m over the resting height: the loops learn from here up
constexpr float kLiftedOff = 8;     // m: the lift-off is over
constexpr int kLooksAhead = 5;      // looks down along the path ahead
constexpr float kTurnRate = 20;     // deg/s the held heading may move

float headingOf(const Vec3& d) { return std::atan2(d.x, d.z) * kRad2Deg; }

Vec3 flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }

Vec3 unitOr(const Vec3& v, const Vec3& fallback) {
  const float m = magnitude(v);
  return m > 1e-3f ? v / m : fallback;
}

}  // namespace

BotHelicopter::BotHelicopter(Node& aircraft) : node_(aircraft) {
  aircraft_ = node_.getComponent<Aircraft>();
  body_ = node_.getComponent<Rigidbody>();
  if (Engine* e = node_.engine()) physics_ = e->findSystem<PhysicsWorld>();
  hits_.reserve(16);
  // The bot closes its own loops: the law's share of the sticks would fight them.
  if (auto* assist = node_.getComponent<HelicopterAssist>()) {
    assist->_autoLevel = false;
    assist->SetAutoLevel(false);
  }
}

std::optional<float> BotHelicopter::surfaceUnder(const Vec3& at) {
  if (!physics_) return std::nullopt;
  physics_->raycastAll(hits_, at, Vec3(0, -1, 0), kNoSurface);
  for (const RaycastHit& h : hits_)
    if (!body_ || h.rigidbody != body_) return h.point.y;
  return std::nullopt;
}

float BotHelicopter::highestAhead(const Vec3& velocity, float seconds) {
  float highest = surface_;
  for (int i = 1; i <= kLooksAhead; ++i) {
    const Vec3 ahead = position_ + flat(velocity) * (seconds * static_cast<float>(i) / kLooksAhead);
    if (auto y = surfaceUnder(ahead + Vec3(0, 500, 0))) highest = std::max(highest, *y);
  }
  return highest;
}

void BotHelicopter::measure(float dt) {
  const Vec3 e = GAircraftController::attitude(node_);
  const float pitch = -e.x, bank = -e.z, heading = e.y;
  if (!first_) {
    pitchRate_ = deltaAngle(pitch_, pitch) / dt;
    bankRate_ = deltaAngle(bank_, bank) / dt;
    yawRate_ = deltaAngle(heading_, heading) / dt;
  }
  pitch_ = pitch, bank_ = bank, heading_ = heading;
  position_ = node_.position();
  velocity_ = body_ ? body_->velocity() : Vec3(0);
  const std::optional<float> below = surfaceUnder(position_);
  surface_ = below ? *below : position_.y - kNoSurface;
  const float down = position_.y - surface_;
  if (restHeight_ < 0) restHeight_ = down;  // standing at the spawn point
  height_ = down - restHeight_;
  grounded_ = (aircraft_ && aircraft_->IsGrounded()) || height_ < 0.15f;
}

BotHelicopter::Phase BotHelicopter::step(const std::optional<BotTarget>& target, float dt) {
  if (!aircraft_ || dt <= 0) return phase_;
  measure(dt);
  if (first_) heldHeading_ = heading_, first_ = false;
  if (settings.crash) return crash(dt);

  const bool landing = target && target->kind == BotTarget::Kind::Land;
  const bool changed = target && !(lastTarget_ && target->kind == lastTarget_->kind && target->position == lastTarget_->position);
  if (target) lastTarget_ = target;
  // Down in a zone and given the next target: up again from it.
  if ((changed || !landing) && target && (phase_ == Phase::Descend || phase_ == Phase::Landed)) {
    phase_ = Phase::Ground;
    flown_ = false;
  }
  if (!target && (phase_ == Phase::Ground || phase_ == Phase::Landed) && grounded_) {
    collective_ = std::max(0.0f, collective_ - 0.5f * dt);
    aircraft_->setThrottle(collective_);
    holdVelocity(Vec3(0), dt);
    aircraft_->setRudder(0.5f);
    return phase_;
  }
  if (!flown_) {
    // Straight up off the skids: a level hover first, then away.
    phase_ = Phase::LiftOff;
    holdVelocity(Vec3(0), dt);
    holdClimb(2.5f, dt);
    holdHeading(heldHeading_);
    if (height_ > kLiftedOff) flown_ = true;
    return phase_;
  }
  if (!target) {
    phase_ = Phase::Hover;
    holdVelocity(Vec3(0), dt);
    holdClimb(0, dt);
    holdHeading(heldHeading_);
    return phase_;
  }

  const BotTarget& t = *target;
  Vec3 wanted(0);
  float height = t.position.y, floor = 0;
  float headingWanted = heldHeading_;
  if (landing) {
    const Vec3 to = flat(t.position - position_);
    const float distance = magnitude(to);
    const std::optional<float> zone = surfaceUnder(t.position + Vec3(0, 200, 0));
    const float zoneSurface = zone ? *zone : t.position.y;
    if (phase_ == Phase::Descend || phase_ == Phase::Landed) {
      wanted = toStop(t.position, 3);
      if (grounded_) {
        // On the skids: the collective off, the cyclic centred, the tail held.
        landedFor_ += dt;
        phase_ = landedFor_ > 3 ? Phase::Landed : Phase::Descend;
        collective_ = std::max(0.0f, collective_ - 0.4f * dt);
        aircraft_->setThrottle(collective_);
        holdVelocity(Vec3(0), dt);
        holdHeading(heldHeading_);
        return phase_;
      }
      landedFor_ = 0;
      if (distance > 4) {
        phase_ = Phase::Hover;  // drifted off: back over the centre first
      } else {
        const float sink = clamp(0.35f * height_ + settings.touchdownSink, settings.touchdownSink, 2.0f);
        holdVelocity(wanted, dt);
        holdClimb(-sink, dt);
        holdHeading(heldHeading_);
        return phase_;
      }
    }
    wanted = toStop(t.position, settings.cruiseSpeed);
    // Down towards the hover over the zone as it nears: 0.3 m per m out.
    // A hover box's centre may stand higher than the hover over its surface: held inside it.
    height = std::max(zoneSurface + restHeight_ + settings.hoverHeight, t.position.y) +
             clamp((distance - 30) * 0.3f, 0.0f, 60.0f);
    floor = distance > 30 ? highestAhead(wanted, 6) + restHeight_ + (distance > 300 ? settings.clearance : 10.0f)
                          : zoneSurface + restHeight_ + 2;
    if (distance < 40) headingWanted = headingOf(unitOr(flat(t.forward), Vec3(0, 0, 1)));
    else if (magnitude(wanted) > 8) headingWanted = headingOf(wanted);
    const float speed = magnitude(flat(velocity_));
    phase_ = distance < 60 ? Phase::Hover : Phase::Cruise;
    const float target = std::max(height, floor);
    if (distance < 1.5f && speed < 0.8f && std::fabs(target - position_.y) < 1.5f &&
        std::fabs(deltaAngle(heading_, headingWanted)) < 10) {
      phase_ = Phase::Descend;
      landedFor_ = 0;
    }
    height = target;
  } else if (t.kind == BotTarget::Kind::Collect) {
    phase_ = Phase::Cruise;
    const Vec3 to = flat(t.position - position_);
    const float distance = magnitude(to);
    wanted = unitOr(to, Vec3(0)) * clamp(0.3f * distance, settings.collectSpeed, settings.cruiseSpeed);
    // Over trees and roofs on the way (a look down may pass between them), down to the point near it.
    const float ahead = highestAhead(wanted, 8) + restHeight_;
    if (distance > 300) height = std::max(height, ahead + settings.clearance);
    floor = ahead + (distance > 300 ? settings.clearance : distance > 80 ? 15.0f : 2.0f);
    if (distance > 20) headingWanted = headingOf(wanted);
  } else {
    phase_ = Phase::Cruise;
    wanted = throughGate(t);
    const float distance = magnitude(flat(t.position - position_));
    if (distance > 400) height = std::max(height, highestAhead(wanted, 8) + restHeight_ + settings.clearance);
    floor = highestAhead(wanted, 8) + restHeight_ + (distance > 400 ? settings.clearance : 15.0f);
    if (magnitude(wanted) > 8) headingWanted = headingOf(wanted);
  }
  height = std::max(height, floor);
  // Ground rising faster than the climb: slower over it, down to a fifth of the speed 30 m under the floor.
  wanted *= clamp(1 - (floor - position_.y) / 30, 0.2f, 1.0f);
  heldHeading_ += clamp(deltaAngle(heldHeading_, headingWanted), -kTurnRate * dt, kTurnRate * dt);
  holdVelocity(wanted, dt);
  holdClimb(clamp(0.6f * (height - position_.y), -settings.maxSink, settings.maxClimb), dt);
  holdHeading(heldHeading_);
  return phase_;
}

BotHelicopter::Phase BotHelicopter::crash(float dt) {
  diving_ = diving_ || height_ > settings.diveHeight;
  holdHeading(heldHeading_);
  if (!diving_) {
    phase_ = Phase::LiftOff;
    holdVelocity(Vec3(0), dt);
    holdClimb(settings.maxClimb, dt);
    return phase_;
  }
  phase_ = Phase::Cruise;
  holdAttitude(settings.divePitch, 0);
  collective_ = settings.hoverCollective;
  aircraft_->setThrottle(collective_);
  return phase_;
}

Vec3 BotHelicopter::throughGate(const BotTarget& t) {
  const Vec3 f = unitOr(flat(t.forward), Vec3(0, 0, 1));
  const Vec3 right(f.z, 0, -f.x);
  const Vec3 rel = flat(position_ - t.position);
  const float along = dot(rel, f), across = dot(rel, right);
  // Behind the gate and within 50 degrees of its axis: straight at a point
  // just past its centre, which passes it along its axis well enough for a
  // 40 m opening. Elsewhere round to the entry point on the axis first.
  const bool onLine = along < -10 && std::fabs(across) < -1.2f * along;
  const Vec3 aim = onLine ? flat(t.position + f * 30.0f) : flat(t.position - f * settings.entry);
  const Vec3 to = aim - flat(position_);
  if (onLine) return unitOr(to, f) * std::min(settings.cruiseSpeed, settings.gateSpeed + 0.05f * magnitude(to));
  // Slow enough at the entry point to turn onto the axis there, not a stopping distance past it.
  return unitOr(to, f) * std::max(8.0f, magnitude(toStop(aim, settings.cruiseSpeed)));
}

Vec3 BotHelicopter::toStop(const Vec3& at, float most) const {
  const Vec3 to = flat(at - position_);
  const float distance = magnitude(to);
  // The tilt takes seconds to turn from speeding up to braking: the stop is planned `brakingLead` s early.
  const float early = std::max(0.0f, distance - settings.brakingLead * magnitude(flat(velocity_)));
  const float speed = std::min({most, std::sqrt(2 * settings.braking * early), 0.25f * distance});
  return unitOr(to, Vec3(0)) * speed;
}

void BotHelicopter::holdVelocity(const Vec3& wanted, float dt) {
  const float h = heading_ * kDeg2Rad;
  const Vec3 fwd(std::sin(h), 0, std::cos(h)), right(std::cos(h), 0, -std::sin(h));
  const float alongError = dot(wanted, fwd) - dot(velocity_, fwd);
  const float sideError = dot(wanted, right) - dot(velocity_, right);
  const bool airborne = height_ > kAirborne && !grounded_;
  // The trims learn the tilt of a steady speed (drag, wind); only near it, or they wind up in a change of speed.
  if (airborne && std::fabs(alongError) < 3) speedTrim_ = clamp(speedTrim_ + 0.3f * alongError * dt, -4.0f, 4.0f);
  if (airborne && std::fabs(sideError) < 3) sideTrim_ = clamp(sideTrim_ + 0.3f * sideError * dt, -4.0f, 4.0f);
  // Nose down to speed up (deg per m/s), bank into the drift wanted.
  const float tilt = airborne ? settings.maxTilt : 2.0f;
  const float pitch = clamp(-(2.0f * alongError + speedTrim_), -tilt, tilt);
  const float bank = clamp(2.0f * sideError + sideTrim_, -tilt, tilt);
  holdAttitude(pitch, bank);
}

void BotHelicopter::holdAttitude(float pitch, float bank) {
  aircraft_->setElevator(clamp01(0.5f + 0.008f * (pitch - pitch_) - 0.004f * pitchRate_));
  aircraft_->setAilerons(clamp01(0.5f + 0.012f * (bank - bank_) - 0.006f * bankRate_));
}

void BotHelicopter::holdClimb(float rate, float dt) {
  const float miss = rate - velocity_.y;
  // Standing, the climb rate cannot follow until the rotor lifts: no wind-up below its lift.
  if (!grounded_ || rate > 0) collectiveTrim_ = clamp(collectiveTrim_ + miss * dt, -0.3f, 0.3f);
  collective_ = clamp01(settings.hoverCollective + 0.08f * miss + collectiveTrim_);
  aircraft_->setThrottle(collective_);
}

void BotHelicopter::holdHeading(float heading) {
  aircraft_->setRudder(clamp01(0.5f + 0.02f * deltaAngle(heading_, heading) - 0.01f * yawRate_));
}

}  // namespace wh
