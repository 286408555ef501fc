#include "missions/bot/BotPilot.h"

#include "missions/bot/BotHelicopter.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/aircraft/WorldLayers.h"
#include "flight/controller/GAircraftController.h"
#include "player/aircraft/Aircraft.h"
#include "player/aircraft/BrakeController.h"

#include <cctype>
#include <cmath>

namespace wh {
namespace {

constexpr float kGravity = 9.81f;  // m/s²
constexpr float kNoSurface = 3000;  // m: the longest look down for the ground
constexpr float kCleared = 15;      // m above the ground: the take-off is over
constexpr int kGroundLooks = 5;     // looks down along the look-ahead path

/// Heading (deg, 0 along +z, 90 along +x) of a horizontal direction.
float headingOf(const Vec3& d) { return std::atan2(d.x, d.z) * kRad2Deg; }

/// The horizontal unit direction of `v`, or `fallback` when it has none.
Vec3 horizontal(const Vec3& v, const Vec3& fallback) {
  const Vec3 h(v.x, 0, v.z);
  const float m = magnitude(h);
  return m > 1e-3f ? h / m : fallback;
}

/// World y of the ground or water under `at` (looked for from 1000 m above it), if any.
std::optional<float> surfaceUnder(const PhysicsWorld& physics, const Vec3& at) {
  if (auto hit = physics.raycastDown(at + Vec3(0, 1000, 0), kNoSurface, layerBit(kGroundLayer) | layerBit(kWaterLayer)))
    return hit->point.y;
  return std::nullopt;
}

}  // namespace

BotPilot::Settings BotPilot::Settings::forAircraft(std::string_view name) {
  Settings s;
  // The hangar's prefabs name their roots "Bush plane" and "Water bomber": spaces and case do not count.
  const auto is = [name](std::string_view key) {
    std::size_t i = 0;
    for (char c : name) {
      if (c == ' ') continue;
      if (i >= key.size() || std::tolower(static_cast<unsigned char>(c)) != std::tolower(static_cast<unsigned char>(key[i]))) return false;
      ++i;
    }
    return i == key.size();
  };
  if (is("Aerobatic")) {
    s.stallSpeed = 30, s.rotateSpeed = 29, s.rotatePitch = 5, s.groundPitch = 3, s.climbSpeed = 50, s.cruiseSpeed = 55;
    s.cruiseThrottle = 0.5f, s.levelPitch = 4, s.minPitch = -6, s.maxPitch = 20, s.maxBank = 60, s.planTurns = true;
    s.maxClimbRate = 8, s.maxSinkRate = 8;
    s.approachSpeed = 40, s.approachThrottle = 0.3f, s.glideSlope = 0.06f;
    s.flarePitch = 8, s.rolloutPitch = 15;
  } else if (is("BushPlane")) {  // the hangar's node is "Bush plane"
    // Flaps up it stalls at about 27 m/s: lifted off the water at 26 with flaps it fell back in, so it
    // runs flaps up to 30. Below 38 m/s, banked, it spun. Full flaps on the path cost more than full
    // power gives back: half.
    s.stallSpeed = 24, s.rotateSpeed = 30, s.rotatePitch = 7, s.climbSpeed = 36, s.cruiseSpeed = 45, s.cruiseThrottle = 0.7f;
    s.levelPitch = 6, s.minPitch = -5, s.maxPitch = 12, s.maxBank = 20;
    // From the flare to a stop on the water it floats and slides some 600 m.
    s.approachSpeed = 36, s.approachThrottle = 0.45f, s.approachFlaps = 0.5f, s.glideSlope = 0.12f, s.landingRoll = 650;
    s.flarePitch = 8, s.rolloutPitch = 3, s.wheelBrakes = false;
  } else if (is("WaterBomber")) {
    s.stallSpeed = 32, s.rotateSpeed = 36, s.rotatePitch = 7, s.groundPitch = 2, s.climbSpeed = 42, s.cruiseSpeed = 55;
    s.cruiseThrottle = 0.6f, s.levelPitch = 6, s.minPitch = -5, s.maxPitch = 9, s.maxBank = 20;
    s.approachSpeed = 50, s.approachThrottle = 0.5f, s.glideSlope = 0.06f;
    s.flareHeight = 4, s.flarePitch = 2, s.rolloutPitch = 3, s.takeoffFlaps = 1;
    // Off the water at 48 m/s with the flaps out it climbed under 2 m/s, too little for the lake's shores.
    s.climbOut = true;
  } else if (is("Helicopter")) {
    s.helicopter = true;
  }
  return s;
}

BotPilot::BotPilot() = default;
BotPilot::~BotPilot() = default;

void BotPilot::start() {
  if (settings.helicopter) helicopter_ = std::make_unique<BotHelicopter>(*node());
  model_ = node()->getComponent<GAircraft>();
  aircraft_ = node()->getComponent<Aircraft>();
  brakeController_ = node()->getComponent<BrakeController>();
  body_ = node()->getComponent<Rigidbody>();
  wheels_ = node()->getComponentsInChildren<WheelCollider>();
  const Vec3 e = GAircraftController::attitude(*node());
  startHeading_ = lastHeading_ = e.y;
  spawnedAt_ = node()->position();
}

void BotPilot::fly(const std::optional<BotTarget>& target) {
  const bool same = target && target_ && target->kind == target_->kind && target->position == target_->position;
  if (!same) targetChanged_ = true;
  target_ = target;
}

void BotPilot::measure() {
  const float dt = engine()->time().fixedDeltaTime;
  const Vec3 e = GAircraftController::attitude(*node());
  pitch_ = -e.x, bank_ = -e.z, heading_ = e.y;
  pitchRate_ = deltaAngle(lastPitch_, pitch_) / dt;
  bankRate_ = deltaAngle(lastBank_, bank_) / dt;
  yawRate_ = deltaAngle(lastHeading_, heading_) / dt;
  lastPitch_ = pitch_, lastBank_ = bank_, lastHeading_ = heading_;
  const Vec3 v = body_ ? body_->velocity() : Vec3(0);
  climbRate_ = v.y;
  speed_ = magnitude(v);
  // The wind drifts the aircraft off its heading: the guidance steers the track over the ground.
  track_ = std::hypot(v.x, v.z) > 5 ? headingOf(v) : heading_;

  float down = kNoSurface;
  if (auto* physics = engine()->findSystem<PhysicsWorld>())
    if (auto hit = physics->raycastDown(node()->position(), kNoSurface, layerBit(kGroundLayer) | layerBit(kWaterLayer)))
      down = hit->distance;
  if (restHeight_ < 0) restHeight_ = down;  // standing at the spawn point
  agl_ = down - restHeight_;
  // The highest ground under the path of the next `lookAhead` s, for the
  // least height: one look at the end alone misses a ridge on the way.
  groundAhead_ = node()->position().y - down;
  if (auto* physics = engine()->findSystem<PhysicsWorld>())
    for (int i = 1; i <= kGroundLooks; ++i) {
      const Vec3 ahead = node()->position() + Vec3(v.x, 0, v.z) * (settings.lookAhead * i / kGroundLooks);
      if (auto y = surfaceUnder(*physics, ahead)) groundAhead_ = std::max(groundAhead_, *y);
    }
  bool wheel = false;
  for (const WheelCollider* w : wheels_) wheel = wheel || w->isGrounded();
  // Floats and skids have no wheel: resting height counts as touching.
  onGround_ = wheel || agl_ < 0.3f;
  // Counted from the first time above minHeight: the climb-out starts lower.
  cruised_ = cruised_ || (flown_ && agl_ > settings.minHeight);
  if (cruised_ && !onGround_ && (phase_ == Phase::Climb || phase_ == Phase::Cruise))
    record_.lowestHeight = std::min(record_.lowestHeight, agl_);
  if (flown_ && onGround_ && !record_.touchedDown)
    record_ = {record_.lowestHeight, true, -climbRate_, pitch_, speed_};
}

void BotPilot::fixedUpdate() {
  if (!model_ || !aircraft_ || !engine()) return;
  if (model_->isCrashed) {
    setThrottle(0);
    return;
  }
  measure();
  if (helicopter_) {
    helicopter_->settings.crash = settings.crash;
    static constexpr Phase kPhases[] = {Phase::Stopped, Phase::TakeOff, Phase::Cruise, Phase::Approach, Phase::Flare,
                                        Phase::Stopped};
    phase_ = kPhases[static_cast<int>(helicopter_->step(target_, engine()->time().fixedDeltaTime))];
    flown_ = flown_ || agl_ > kCleared;
    return;
  }
  const bool changed = targetChanged_;
  targetChanged_ = false;
  if (changed) lined_ = false, course_.reset();

  if (!flown_) {
    if (!target_ && onGround_) {
      setThrottle(0);
      setBrakes(true);
      phase_ = Phase::Stopped;
      return;
    }
    takeOff();
    if (agl_ > kCleared) flown_ = true, phase_ = Phase::Climb;
    return;
  }
  if (settings.crash && (diving_ || agl_ > settings.diveHeight)) {
    diving_ = true;
    setBrakes(false);
    holdPitch(settings.minPitch);
    holdBank(0);
    setThrottle(1);
    return;
  }
  if (!target_) {
    if (onGround_) {
      setThrottle(0);
      setBrakes(true);
      holdPitch(settings.rolloutPitch);
      phase_ = Phase::Stopped;
    } else {
      flyLevel(node()->position().y, settings.cruiseSpeed, settings.minHeight);
      holdBank(0);
    }
    return;
  }
  if (target_->kind == BotTarget::Kind::Land) {
    flyApproach(*target_);
    return;
  }
  // Water for a fire (an aircraft carrying a water gun) or a scoop; else a load to drop.
  if (fire_.fly(*this, *target_)) return;
  if (target_->kind == BotTarget::Kind::Drop) {
    flyDrop(*target_);
    return;
  }
  setBrakes(false);
  if (settings.planTurns) {
    const float speed = std::max(speed_, settings.cruiseSpeed);
    const float bank = BotCourse::safeBank(speed_, settings.stallSpeed, 0.8f * settings.maxBank);
    const BotCourse::Steer s = course_.steer(*target_, node()->position(), track_, speed, bank);
    lined_ = s.final;
    // Within a few turns of the gate its own height counts, however low; farther out minHeight.
    // On the final line only the ground up to the gate: rising ground past it is for the climb after.
    float clearance = settings.minHeight;
    const Vec3 to = target_->position - node()->position();
    if (auto* physics = engine()->findSystem<PhysicsWorld>()) {
      if (std::hypot(to.x, to.z) < 4 * BotCourse::turnRadius(speed, bank) + 300)
        if (auto y = surfaceUnder(*physics, target_->position))
          clearance = BotCourse::gateClearance(target_->position.y - *y, restHeight_, settings.gateClearance);
      if (s.final) {
        groundAhead_ = node()->position().y - restHeight_ - agl_;
        for (int i = 1; i <= kGroundLooks; ++i)
          if (auto y = surfaceUnder(*physics, node()->position() + to * (static_cast<float>(i) / kGroundLooks)))
            groundAhead_ = std::max(groundAhead_, *y);
      }
    }
    flyLevel(target_->position.y, settings.cruiseSpeed, clearance);
    holdBank(bankFor(s.course));
    return;
  }
  const float entry = 2 * turnRadius() + 300;
  const Guidance g = lateral(*target_, entry, 50);
  // Lined up the gate's own height counts: a ring lower than minHeight over the ground is still flown through.
  flyLevel(g.height, settings.cruiseSpeed, lined_ ? settings.gateClearance : settings.minHeight);
  holdBank(bankFor(g.course));
}

float BotPilot::turnRadius() const {
  const float v = std::max(speed_, settings.cruiseSpeed);
  return v * v / (kGravity * std::tan(settings.maxBank * kDeg2Rad));
}

BotPilot::Guidance BotPilot::lateral(const BotTarget& t, float entryDistance, float overrun) {
  const Vec3 pos = node()->position();
  const Vec3 f = horizontal(t.forward, horizontal(t.position - pos, Vec3(0, 0, 1)));
  const Vec3 right(f.z, 0, -f.x);
  const Vec3 rel = pos - t.position;
  const float along = dot(rel, f), across = dot(rel, right);  // m: negative before the gate; right of its line
  const float r = turnRadius();
  const Vec3 nose = horizontal(node()->forward(), f);
  // On the line once far enough behind it to turn onto it: the farther off
  // the line and the more the nose points away from its direction, the more
  // room the turn takes. Facing away, the turn alone would carry it two radii
  // sideways: only with the nose within 90 degrees of the line's direction
  // does it take the line.
  const float room = 2 * std::fabs(across) + r * (1 - dot(nose, f)) + 150;
  if (!lined_ && along < -room && dot(nose, f) > 0) lined_ = true;
  if (lined_ && along > overrun) lined_ = false;  // past it: come round again
  Guidance g;
  g.height = t.position.y;
  if (lined_) {
    // The look-ahead point comes closer with the gate (half the way left, 80 m
    // at least), so the last of the offset is taken out before it.
    const float lead = clamp(-0.5f * along, 80.0f, std::max(0.7f * r, 150.0f));
    const Vec3 carrot = t.position + f * (along + lead);
    g.course = headingOf(carrot - pos);
    return g;
  }
  // To the entry point behind the target; from beside or ahead of it, one
  // turn radius out to the side the aircraft is on, so it arrives with room
  // to turn onto the line whichever way it faces.
  Vec3 entry = t.position - f * entryDistance;
  if (along > -entryDistance * 0.5f) entry += right * (across >= 0 ? r : -r);
  // At the entry point, not yet facing along the line: turn to face it
  // rather than circle the point.
  const Vec3 toEntry = entry - pos;
  g.course = std::hypot(toEntry.x, toEntry.z) < 1.5f * r ? headingOf(f) : headingOf(toEntry);
  return g;
}

void BotPilot::takeOff() {
  phase_ = Phase::TakeOff;
  // The mission puts the aircraft on its spawn point after the pilot starts: the run's heading is
  // the one it stands on before it gets going (m/s). On floats it is the one it is put there
  // with (a jump of the root): slow on the water it weathervanes, and held on that the lake's
  // loaded take-off ran on towards the hills at its north end.
  const Vec3 at = node()->position();
  const bool put = magnitude(at - spawnedAt_) > 5;
  spawnedAt_ = at;
  if (settings.wheelBrakes ? speed_ < 2 : put) startHeading_ = heading_;
  setBrakes(false);
  setThrottle(1);
  if (onGround_) steerOnGround(startHeading_);
  else aircraft_->setRudder(0.5f);
  if (settings.climbOut && !onGround_) {
    // Off the surface: the flaps come in over the first kCleared m and the nose trades the
    // speed over climbSpeed for height (1.5 deg per m/s), never under the rotation attitude.
    setFlaps(settings.takeoffFlaps * clamp01(1 - agl_ / kCleared));
    holdPitch(clamp(settings.levelPitch + (speed_ - settings.climbSpeed) * 1.5f, settings.rotatePitch, settings.maxPitch));
  } else {
    setFlaps(settings.takeoffFlaps);
    holdPitch(speed_ < settings.rotateSpeed ? settings.groundPitch : settings.rotatePitch);
  }
  holdBank(bankFor(startHeading_) * 0.2f);
}

void BotPilot::flyLevel(float height, float speed, float clearance) {
  const float dt = engine()->time().fixedDeltaTime;
  // Once up, the take-off flaps come in: out in cruise their drag eats the speed a turn needs.
  if (cruised_) setFlaps(0);
  height = std::max(height, groundAhead_ + restHeight_ + clearance);
  const float error = height - node()->position().y;
  if (error > 25) {
    phase_ = Phase::Climb;
    setThrottle(1);
    // Under half the clearance, rising ground ahead: climb at the steepest
    // angle (a third over the stall speed) rather than the best rate.
    const float climbAt = agl_ < 0.5f * clearance ? 1.35f * settings.stallSpeed : settings.climbSpeed;
    holdPitch(clamp(settings.levelPitch + (speed_ - climbAt) * 1.5f, settings.minPitch, settings.maxPitch));
    return;
  }
  phase_ = Phase::Cruise;
  // Slow, the wing is behind its drag curve: holding the height there costs
  // more speed, down to the stall. Below the speed wanted less 4 m/s the
  // height gives way (m/s of sink per m/s short) until the speed is back.
  const float slow = clamp((speed - 4 - speed_) * 0.6f, 0.0f, settings.maxSinkRate);
  const float rate = clamp(error * 0.2f - slow, -settings.maxSinkRate, settings.maxClimbRate);
  throttleTrim_ = clamp(throttleTrim_ + (speed - speed_) * 0.02f * dt, -0.4f, 0.4f);
  setThrottle(settings.cruiseThrottle + throttleTrim_ + (speed - speed_) * 0.05f);
  // The attitude of level flight moves with speed and weight: learnt from the climb-rate error.
  pitchTrim_ = clamp(pitchTrim_ + (rate - climbRate_) * 0.3f * dt, -8.0f, 8.0f);
  holdPitch(clamp(settings.levelPitch + pitchTrim_ + (rate - climbRate_) * 1.2f, settings.minPitch, settings.maxPitch));
}

void BotPilot::flyApproach(const BotTarget& t) {
  const Vec3 f = horizontal(t.forward, Vec3(0, 0, 1));
  const Vec3 right(f.z, 0, -f.x);
  BotTarget aim = t;  // the touch-down point: the float and the roll end at the zone's centre
  aim.position = t.position - f * settings.landingRoll;
  aim.forward = f;
  const Vec3 pos = node()->position();
  const float along = dot(pos - aim.position, f), across = dot(pos - aim.position, right);
  const float line = headingOf(f);
  // A zone's trigger stands on the ground, its centre above it: the path ends
  // on the ground found under the aim point.
  float surface = aim.position.y;
  if (auto* physics = engine()->findSystem<PhysicsWorld>())
    if (auto y = surfaceUnder(*physics, aim.position)) surface = *y;

  // On the wheels after the flight, whatever the phase: a roll to a stop, not
  // a take-off run at the end of the strip.
  if (onGround_ && phase_ != Phase::Stopped) phase_ = Phase::Rollout;
  if (phase_ == Phase::Flare || phase_ == Phase::Rollout || phase_ == Phase::Stopped) {
    if (onGround_) {
      setThrottle(0);
      phase_ = speed_ < 1 ? Phase::Stopped : Phase::Rollout;
      setBrakes(settings.wheelBrakes);
      steerOnGround(line - clamp(across * 0.3f, -5.0f, 5.0f));
      holdPitch(settings.rolloutPitch);
      holdBank(0);
    } else {
      // The flare brings the sink rate down with the height (m/s per m), to
      // touchdownSinkRate on the wheels; the nose stays under flarePitch so
      // the tail clears the ground. A little power keeps the speed off the
      // stall guard in holdPitch, whose nose-down would drop it in a float.
      aircraft_->setRudder(0.5f);
      setThrottle(clamp((1.35f * settings.stallSpeed - speed_) * 0.3f, 0.0f, 0.7f));
      // The attitude the sink rate wants is learnt from where the flare began
      // (deg per m/s of sink error, and per s); a set point taken from the
      // pitch of the moment would integrate twice and swing.
      const float dt = engine()->time().fixedDeltaTime;
      const float sinkWanted = settings.touchdownSinkRate + std::max(agl_, 0.0f) * 0.4f;
      const float error = -climbRate_ - sinkWanted;  // m/s, sinking too fast when positive
      flareBase_ = std::min(flareBase_ + error * 6.0f * dt, settings.flarePitch);
      holdPitch(std::min(flareBase_ + error * 8.0f, settings.flarePitch));
      holdBank(bankFor(line) * 0.3f);
    }
    return;
  }
  setBrakes(false);
  // Only near the aim point (where the path is at twice the flare height): low anywhere else is for the path to mend.
  // Sinking faster than the path's rate, the flare starts higher: 1.5 s of the sink rate at least.
  const float flareAt = std::max(settings.flareHeight, -1.5f * climbRate_);
  if (phase_ == Phase::Approach && agl_ < flareAt && along > -2 * settings.flareHeight / settings.glideSlope) {
    phase_ = Phase::Flare;
    flareBase_ = pitch_;
    return;
  }
  const float pathLength = settings.patternHeight / settings.glideSlope;
  // Lined up, the aircraft stays on the line until it is past the zone's far end.
  const Guidance g = lateral(aim, pathLength + 2 * turnRadius() + 300, settings.landingRoll + static_cast<float>(t.radius));
  const float touchdown = surface + restHeight_;  // the root's height on the ground there
  const float pattern = touchdown + settings.patternHeight;
  if (!lined_) {
    flyLevel(pattern, settings.cruiseSpeed, settings.minHeight);
    holdBank(bankFor(g.course));
    return;
  }
  phase_ = Phase::Approach;
  // Down the path: the elevator holds the path's sink rate (and the height
  // error), the throttle the approach speed.
  const float dt = engine()->time().fixedDeltaTime;
  const float glide = std::min(pattern, touchdown + std::max(0.0f, -along) * settings.glideSlope);
  // A ridge under the path: over it first (within the flare window the ground
  // is the strip's own), holding its height there, not sinking onto it.
  const float ridge = along < -2 * settings.flareHeight / settings.glideSlope
                          ? groundAhead_ + restHeight_ + settings.approachClearance
                          : touchdown;
  const float path = std::max(glide, ridge);
  const float ground = std::hypot(body_ ? body_->velocity().x : 0.0f, body_ ? body_->velocity().z : 0.0f);
  const bool descending = path < pattern && along < 0;
  setFlaps(descending ? settings.approachFlaps : 0.0f);
  const float sink = descending && glide >= ridge ? settings.glideSlope * ground : 0.0f;
  // Faster until the path begins: the turn onto the line is flown at this speed.
  const float wanted = descending ? settings.approachSpeed : settings.approachSpeed + 6;
  // Too fast at idle: the path is steeper than the aircraft glides; sink less and land longer.
  // Too slow at full throttle: give up height for speed.
  const float fast = clamp((speed_ - wanted - 2) * 0.5f, 0.0f, sink);
  const float slow = clamp((wanted - 4 - speed_) * 0.5f, 0.0f, 3.0f);
  const float rate =
      clamp((path - pos.y) * 0.3f - sink + fast - slow, -(sink + settings.maxSinkRate), settings.maxClimbRate);
  // Gliding at idle with the flaps out the nose sits far below its level
  // attitude: the trim may learn twice as far down as in level flight.
  pitchTrim_ = clamp(pitchTrim_ + (rate - climbRate_) * 0.3f * dt, -16.0f, 8.0f);
  holdPitch(clamp(settings.levelPitch + pitchTrim_ + (rate - climbRate_) * 1.2f, settings.minPitch, settings.maxPitch));
  throttleTrim_ = clamp(throttleTrim_ + (wanted - speed_) * 0.02f * dt, -0.25f, 0.4f);
  setThrottle(settings.approachThrottle + throttleTrim_ + (wanted - speed_) * 0.05f);
  holdBank(bankFor(g.course));
}

float BotPilot::bankFor(float course) const {
  // Near the ground only gentle banks: a climb-out or a go-around turns once
  // clear. Slow, too: a bank raises the stall speed (10 m/s over it for the full bank).
  const float most = settings.maxBank * clamp(agl_ / 20.0f, 0.25f, 1.0f) *
                     clamp((speed_ - settings.stallSpeed) / 10.0f, 0.4f, 1.0f);
  return clamp(deltaAngle(track_, course) * 2.0f, -most, most);
}

void BotPilot::holdPitch(float pitch) {
  const float dt = engine()->time().fixedDeltaTime;
  // Near the stall the nose comes down, whatever the height wants.
  // A banked wing stalls sooner: 1.2 × the stall speed level, more in a turn.
  const float margin = 1.2f * settings.stallSpeed / std::sqrt(std::max(std::cos(bank_ * kDeg2Rad), 0.5f)) - speed_;
  if (!onGround_ && margin > 0) pitch = std::min(pitch, pitch_ - margin);
  const float error = pitch - pitch_;
  // On the wheels or floats the nose cannot follow: no wind-up there, but
  // from rotation speed on the stick keeps coming back until the nose rises
  // (floats hold it down on the water).
  const bool rotating = onGround_ && speed_ >= settings.rotateSpeed;
  if (!onGround_ || rotating) elevatorTrim_ = clamp(elevatorTrim_ + error * (rotating ? 0.1f : 0.02f) * dt, -0.35f, 0.35f);
  GAircraftController::filter(elevator_, clamp01(0.5f + elevatorTrim_ + error * 0.04f - pitchRate_ * 0.008f), 0.5f);
  aircraft_->setElevator(elevator_);
}

void BotPilot::holdBank(float bank) {
  const float dt = engine()->time().fixedDeltaTime;
  const float error = bank - bank_;
  if (!onGround_) aileronTrim_ = clamp(aileronTrim_ + error * 0.01f * dt, -0.2f, 0.2f);
  GAircraftController::filter(ailerons_, clamp01(0.5f + aileronTrim_ + error * 0.02f - bankRate_ * 0.004f), 0.5f);
  aircraft_->setAilerons(ailerons_);
  if (!onGround_) aircraft_->setRudder(0.5f);
}

void BotPilot::steerOnGround(float course) {
  const float error = deltaAngle(heading_, course);
  GAircraftController::filter(rudder_, 0.5f + clamp(error * 0.08f - yawRate_ * 0.04f, -0.5f, 0.5f), 0.5f);
  aircraft_->setRudder(rudder_);
}

void BotPilot::setThrottle(float t) {
  GAircraftController::filter(throttle_, clamp01(t), 0.2f);
  aircraft_->setThrottle(throttle_);
}

void BotPilot::setFlaps(float f) {
  model_->inputFlapsSource = GAircraft::TAxisSource::user;
  model_->inputFlaps_output = f;
}

void BotPilot::setBrakes(bool on) {
  aircraft_->setBrakes(on ? 1.0f : 0.0f);
  if (brakeController_) brakeController_->SetBrakeInput(on ? 1.0f : 0.0f);
}

WH_REGISTER_COMPONENT(BotPilot, [](auto&) {});

}  // namespace wh
