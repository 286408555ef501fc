#pragma once
// BotHelicopter: how the mission bot flies the helicopter. BotPilot hands it
// the due target each fixed step when its settings say `helicopter`; it flies
// through the same control channels as the player (collective on the
// throttle, cyclic on elevator and ailerons, tail rotor on the rudder, all
// but the collective centred at 0.5), with the assisted controller's
// helicopter law switched off as a player may in settings: the bot closes its
// own loops.
//
// The loops, outer to inner: a horizontal velocity wanted (towards the
// target's line or point, slowing to arrive) gives the tilt (nose down to
// speed up, bank towards a drift wanted sideways); a height wanted gives a
// climb rate, which the collective holds; the heading follows the velocity
// in forward flight and the zone's forward axis over a landing zone.
//
// Per target kind:
//   FlyThrough (and Drop, Scoop): from behind the gate within 50 degrees
//     of its axis straight through its centre at about `gateSpeed`; from
//     elsewhere first to an entry point `entry` m before it on its axis;
//   Land: over the zone's centre at `cruiseSpeed`, slowing so as to stop
//     there, at least `clearance` over the ground on the way; down to a hover
//     `hoverHeight` over its surface (the ground, a roof or a jetty's deck,
//     whatever solid lies under the zone), then straight down at a sink rate
//     falling with the height to `touchdownSink`, the collective off on the
//     skids;
//   Collect: straight at the point, slowing to `collectSpeed`.
//
// With `crash` set (a mission to be lost by a crash) it ignores the target:
// straight up to `diveHeight`, then the nose held `divePitch` down with the
// collective of a hover, so that the rotor drives it forward and down and the
// fuselage, not the skids, meets the ground.
//
// Units: m, m/s, degrees (pitch nose up positive, bank right wing down
// positive), channel values 0..1. Allocates nothing after construction.
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "missions/bot/BotTarget.h"

#include <optional>
#include <vector>

namespace wh {

class Aircraft;
class Node;
class Rigidbody;

class BotHelicopter {
 public:
  struct Settings {
    float cruiseSpeed = 40;     ///< m/s between targets
    float gateSpeed = 25;       ///< m/s through a gate
    float collectSpeed = 12;    ///< m/s at a point to touch
    float entry = 80;           ///< m before a gate where its line starts
    float clearance = 35;       ///< m over the highest ground and props ahead between targets
    float hoverHeight = 6;      ///< m of the skids over a zone's surface before the last descent
    float touchdownSink = 0.4f; ///< m/s down at the skids' contact
    float braking = 1.2f;       ///< m/s² the arrival at a stop is planned with
    float brakingLead = 2.5f;   ///< s: the braking starts this much early, while the tilt turns
    float maxClimb = 5, maxSink = 4;  ///< m/s
    float maxTilt = 12;         ///< deg of pitch or bank the speed loops may ask
    float hoverCollective = 0.57f;    ///< about the collective of a hover
    bool crash = false;         ///< into the ground on purpose, whatever the target
    float diveHeight = 25;      ///< m up before the dive of a crash
    float divePitch = -70;      ///< deg held in it: past 45 the nose is lower than the skids
  };
  enum class Phase { Ground, LiftOff, Cruise, Hover, Descend, Landed };

  explicit BotHelicopter(Node& aircraft);
  Settings settings;

  /// One fixed step of `dt` s towards `target` (none: hover where it is, or stay landed).
  Phase step(const std::optional<BotTarget>& target, float dt);
  /// m of the root over the solid surface below it, less its resting height.
  float height() const { return height_; }
  bool grounded() const { return grounded_; }

 private:
  void measure(float dt);
  /// World y of the solid surface (not the aircraft itself, not a trigger) under `at`, if any within 3 km.
  std::optional<float> surfaceUnder(const Vec3& at);
  /// World y of the highest surface under the next `seconds` of the flight path.
  float highestAhead(const Vec3& velocity, float seconds);
  /// Velocity wanted along a gate's line, or to its entry point.
  Vec3 throughGate(const BotTarget& t);
  /// Velocity wanted to stop at `at` (horizontal), at most `most` m/s.
  Vec3 toStop(const Vec3& at, float most) const;
  /// The dive of a crash, once up from the skids.
  Phase crash(float dt);
  void holdVelocity(const Vec3& wanted, float dt);
  void holdAttitude(float pitch, float bank);
  void holdClimb(float rate, float dt);
  void holdHeading(float heading);

  Node& node_;
  Aircraft* aircraft_ = nullptr;
  Rigidbody* body_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
  std::vector<RaycastHit> hits_;
  std::optional<BotTarget> lastTarget_;
  Phase phase_ = Phase::Ground;
  bool flown_ = false;
  bool diving_ = false;    // in the dive of a crash
  float restHeight_ = -1;  // m of the root over the surface standing; < 0 until measured
  float landedFor_ = 0;    // s on the skids at the end of a descent
  // The step's measurements.
  Vec3 position_{0}, velocity_{0};
  float pitch_ = 0, bank_ = 0, heading_ = 0;  // deg
  float pitchRate_ = 0, bankRate_ = 0, yawRate_ = 0;  // deg/s
  float height_ = 0, surface_ = 0;
  bool grounded_ = false, first_ = true;
  // Integrators (channel units, deg) and the held heading.
  float collectiveTrim_ = 0, speedTrim_ = 0, sideTrim_ = 0, heldHeading_ = 0;
  float collective_ = 0;
};

}  // namespace wh
