#pragma once
// BotPilot: the mission bot's autopilot. It sits on a player aircraft (next
// to GAircraft and Aircraft) and flies the target it is given (fly()) through
// the aircraft's control channels only, as the on-screen controls would: it
// claims the stick, throttle and brake channels through Aircraft (and the
// flaps channel) and holds the brake button's BrakeController input. It never moves the body.
//
// What it does, once per fixed step:
//   on the ground before its first flight: the take-off run at full throttle,
//     rudder on the start heading, rotation at `rotateSpeed`;
//   in the air: climb (full throttle, pitch on `climbSpeed`, or at the
//     steepest angle near rising ground) or level flight (pitch on the climb
//     rate, throttle on `cruiseSpeed`, the height giving way when slow) to
//     the target's height, at least `minHeight` above the highest ground
//     under the next `lookAhead` s (`gateClearance` lined up for a gate);
//     laterally towards the target's line (its position along `forward`):
//     first to an entry point behind it, then, facing along it, onto the
//     line with a look-ahead point, banked at most `maxBank` (less when low
//     or slow), so it passes a gate's centre along its forward axis;
//   for a Drop target: along its line at a safe height, releasing the load
//     where it falls onto the target (BotDrops.h);
//   for a Land target: along the same line on a `glideSlope` path to the
//     ground under a point `landingRoll` short of the zone's centre (pitch on
//     the path's sink rate, throttle on `approachSpeed`, flaps out), at least
//     `approachClearance` over the ground ahead; a flare at `flareHeight` that
//     holds a sink rate falling to `touchdownSinkRate`, nose under
//     `flarePitch`; then on the wheels the brakes and the rudder on the
//     centre line until it stops;
//   without a target: level flight on its heading, or stopped on the ground.
// Attitude, flight-path angle and the target's bearing are the assisted
// controller's (GAircraftController); the commands pass its filter.
//
// Units: m, m/s, degrees (pitch positive nose up, bank positive right wing
// down in this file), channel values 0..1. Main thread; allocates nothing in
// its fixed step.
#include "engine/core/Component.h"
#include "missions/bot/BotCourse.h"
#include "missions/bot/BotDrops.h"
#include "missions/bot/BotFire.h"
#include "missions/bot/BotTarget.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace wh {

class Aircraft;
class BotHelicopter;
class BrakeController;
class GAircraft;
class Rigidbody;
class WheelCollider;

class BotPilot : public Component {
 public:
  /// How one aircraft is flown. The defaults are the trainer's.
  struct Settings {
    float stallSpeed = 22;         ///< m/s; below 1.2 × this the nose comes down
    float rotateSpeed = 30;        ///< m/s, lift the nose
    float rotatePitch = 7;         ///< deg, held until 15 m up
    float groundPitch = 0;         ///< deg, on the take-off run
    float takeoffFlaps = 0;        ///< flaps channel on the take-off run and the first climb, 0..1
    float climbSpeed = 36;         ///< m/s at full throttle
    float cruiseSpeed = 38;        ///< m/s in level flight
    float cruiseThrottle = 0.6f;   ///< about level flight at cruiseSpeed
    float levelPitch = 6.5f;       ///< deg, about the attitude of level flight at cruiseSpeed
    float minPitch = -8, maxPitch = 15;  ///< deg, limits in the air
    float maxBank = 25;            ///< deg
    float maxClimbRate = 5;        ///< m/s in level-flight mode
    float maxSinkRate = 5;         ///< m/s in level-flight mode
    float approachClearance = 10;  ///< m above the ground ahead on the glide path, whatever the path says
    float minHeight = 60;          ///< m above the ground away from a landing (below and up to lookAhead s ahead)
    float gateClearance = 25;      ///< m above the ground, lined up for a gate (instead of minHeight)
    float lookAhead = 15;          ///< s
    float approachSpeed = 32;      ///< m/s on the glide path
    float approachThrottle = 0.35f;  ///< about the glide path at approachSpeed
    float approachFlaps = 1;       ///< flaps channel on the glide path, 0..1: their drag steepens the idle glide
    float glideSlope = 0.1f;       ///< m of height per m to the aim point: over a ridge before the strip, within the idle glide
    float patternHeight = 80;      ///< m above the aim point before the path starts
    float landingRoll = 150;       ///< m from the aim point to the zone's centre: the float and the braked roll
    float flareHeight = 5;         ///< m of the root above its resting height
    float flarePitch = 6;          ///< deg, the most in the flare: the tail stays clear of the ground
    float touchdownSinkRate = 0.25f;  ///< m/s the flare brings the sink down to, on the ground
    float rolloutPitch = 2;        ///< deg, on the wheels
    bool wheelBrakes = true;       ///< false for floats
    bool helicopter = false;       ///< flown by BotHelicopter instead
    /// Lose by a crash: BotHelicopter dives into the ground; an aeroplane, once `diveHeight` m up
    /// (with its ground clearance gone it climbs no higher than about 20), noses down at minPitch
    /// with full power into whatever lies ahead (a low target alone lets it skim the ground).
    bool crash = false;
    bool climbOut = false;         ///< off the surface on the take-off: flaps in with height, nose up for climbSpeed
    /// Gates by planned turns at 0.8 × maxBank (BotCourse), not from an entry point far
    /// behind each, and near a low gate at its own height: for an aircraft that turns tightly.
    bool planTurns = false;
    float diveHeight = 15;

    /// The settings for a hangar aircraft by its node name ("Trainer",
    /// "Aerobatic", "Helicopter", "BushPlane" or "Bush plane", "WaterBomber" or "Water
    /// bomber": spaces and case aside); the trainer's for any other.
    static Settings forAircraft(std::string_view name);
  };

  enum class Phase { TakeOff, Climb, Cruise, Approach, Flare, Rollout, Stopped };

  Settings settings;
  /// How loads are dropped on Drop targets (BotDrops.cpp flies them).
  BotDrops drops;

  BotPilot();
  ~BotPilot() override;
  void start() override;
  void fixedUpdate() override;

  /// The target to fly from now on (none: hold the heading, or stay stopped).
  void fly(const std::optional<BotTarget>& target);
  Phase phase() const { return phase_; }
  /// m of the root above the ground or water below it, less its resting height.
  float heightAboveGround() const { return agl_; }
  bool onGround() const { return onGround_; }
  /// deg, nose up positive; m/s, up positive; m/s along the path.
  float pitch() const { return pitch_; }
  float climbRate() const { return climbRate_; }
  float speed() const { return speed_; }
  /// On the target's line (else heading for its entry point).
  bool linedUp() const { return lined_; }

  /// The margins the flight has kept so far, for the run's summary and the tests.
  struct Record {
    float lowestHeight = 1e9f;     ///< m, least heightAboveGround() climbing or cruising, once above minHeight
    bool touchedDown = false;      ///< a wheel has met the ground after the flight
    float touchdownSinkRate = 0;   ///< m/s down at that moment
    float touchdownPitch = 0;      ///< deg there
    float touchdownSpeed = 0;      ///< m/s there
  };
  const Record& record() const { return record_; }

 private:
  friend class BotFire;  // scoops and water drops fly with the pilot's own loops
  struct Guidance {
    float course = 0;  // deg, the heading wanted
    float height = 0;  // m, world y wanted
  };
  void measure();
  /// Towards `t`'s line from `entryDistance` behind it; lined up until `overrun` m past it.
  Guidance lateral(const BotTarget& t, float entryDistance, float overrun);
  void takeOff();
  /// At `height` (at least `clearance` over the ground ahead) and `speed`.
  void flyLevel(float height, float speed, float clearance);
  void flyApproach(const BotTarget& t);
  void flyDrop(const BotTarget& t);
  void holdPitch(float pitch);
  void holdBank(float bank);
  void steerOnGround(float course);
  void setThrottle(float t);
  void setBrakes(bool on);
  void setFlaps(float f);
  float bankFor(float course) const;
  float turnRadius() const;

  std::unique_ptr<BotHelicopter> helicopter_;  // when settings.helicopter
  GAircraft* model_ = nullptr;
  Aircraft* aircraft_ = nullptr;
  BrakeController* brakeController_ = nullptr;
  Rigidbody* body_ = nullptr;
  std::vector<WheelCollider*> wheels_;
  std::optional<BotTarget> target_;
  BotFire fire_;
  BotCourse course_;
  bool diving_ = false;
  Record record_;
  bool targetChanged_ = false;
  Phase phase_ = Phase::TakeOff;
  bool lined_ = false;      // on the target's line, not heading for its entry point
  bool flown_ = false;      // has left the ground once
  bool cruised_ = false;    // has been above minHeight once
  float startHeading_ = 0;  // deg, held on the take-off run
  Vec3 spawnedAt_{0, 0, 0}; // m, where the take-off run last saw the root
  float restHeight_ = -1;   // m of the root above the surface when standing; < 0 until measured
  // The step's measurements.
  float pitch_ = 0, bank_ = 0, heading_ = 0, track_ = 0;  // deg
  float pitchRate_ = 0, bankRate_ = 0, yawRate_ = 0;  // deg/s
  float lastPitch_ = 0, lastBank_ = 0, lastHeading_ = 0;
  float agl_ = 0, climbRate_ = 0, speed_ = 0;
  float groundAhead_ = 0;  // m, world y of the higher of the ground below and ahead
  bool onGround_ = false;
  // Integrators of the inner loops (channel units) and the filtered commands.
  float elevatorTrim_ = 0, aileronTrim_ = 0, throttleTrim_ = 0;
  float pitchTrim_ = 0;  // deg added to levelPitch, learnt in level flight
  float flareBase_ = 0;  // deg, the flare's attitude without its sink-rate error
  float elevator_ = 0.5f, ailerons_ = 0.5f, rudder_ = 0.5f, throttle_ = 0;
};

}  // namespace wh
