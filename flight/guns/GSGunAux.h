#pragma once
// GSGunAux: a gun on a node of an aircraft. It turns a yaw and a pitch pivot
// towards the point under the pointer and, while its trigger is held, fires
// projectiles (copies of `projectileClass`) at `inputShotRate` per second;
// an impact leaves an explosion (a copy of `explosionClass`) that blasts the
// air outwards through GWindBasic::blowSet.
//
// Aim: a ray from the main camera through the pointer; a hit at least
// `raycastMinDistance` away (world units) is the target, otherwise the gun
// aims along the ray. Wanted yaw and pitch are signed angles in degrees
// (atan2 of cross and dot, so a target behind reads up to ±180) and the
// pivots follow at `gunYawPivotVelocity` / `gunPitchPivotVelocity` degrees per second.
//
// Fire rate: the countdown `inputShotRate_value` starts at 1 s; each shot
// adds 1 / rate. A `dualGunCouple` is held back to at least half of its own
// period after this gun fires, so a pair fires alternately. With a muzzle
// flash node and `shotAfterGunHalo` the projectile leaves when the flash
// ends (`gunHaloLifetime` s after the shot sound).
//
// Launch: velocity = the parent body's velocity + barrel forward ×
// `projectileInitialSpeed`. Recoil, a force at the barrel of
// −muzzle velocity × projectile mass / parent mass × 10000 (N), and the
// shake through the aircraft's vibrationSet both come from the muzzle
// velocity relative to the gun; a parent without a finite positive mass
// gets neither.
//
// Pools: at most `projectilePoolMax` projectiles and `explosionPoolMax`
// explosions are ever made; when all are in use the oldest is taken back,
// so the fixed step allocates nothing once the pools are full.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "flight/aircraft/GAircraftTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wh {

class AudioSource;
class GAircraft;
class GSExplosionAux;
class GSProjectileAux;
class Rigidbody;

class GSGunAux : public Component {
 public:
  using TAxisSource = GAircraftTypes::TAxisSource;

  bool debugEnabled = false;
  GAircraft* parent = nullptr;  ///< the nearest aircraft at or above the gun node (found at start)

  // --- trigger
  TAxisSource inputShotSource = TAxisSource::axis;
  std::string inputShotKey = "return";          ///< key name (engine/core/Input.h)
  std::string inputShotSourceAxisName = "Fire1";  ///< named button, held while its axis reads ≥ 0.5
  float inputShotRate = 1.0f;        ///< shots per second
  float inputShotRate_value = 1.0f;  ///< s until the next shot may leave
  GSGunAux* dualGunCouple = nullptr;

  AudioSource* shotSound = nullptr;
  bool ownSound = true;  ///< take the node's audio source when shotSound is unset

  // --- aiming
  bool raycastEnabled = true;
  float raycastMinDistance = 30.0f;  ///< world units; nearer hits aim along the pointer ray
  int raycastLayermask = -24;        ///< every layer except 0, 1, 2 and 4
  Vec3 targetPosition{0};
  Vec3 targetDirection{0, 0, 1};
  Vec3 targetForwardRight{0, 0, 1};
  Vec3 targetRight{1, 0, 0};

  Node* gunBarrel = nullptr;   ///< the gun node when unset
  float gunVibration = 250.0f;

  // --- muzzle flash
  Node* gunHalo = nullptr;
  float gunHaloLifetime = 0.1f;  ///< s
  bool shotAfterGunHalo = true;

  // --- pivots (degrees, degrees per second)
  Node* gunYawPivot = nullptr;
  float gunYawPivotOffset = 0.0f;  ///< not used
  float gunYawPivotMin = -180.0f;
  float gunYawPivotMax = 180.0f;
  float gunYawPivotVelocity = 50.0f;
  Node* gunPitchPivot = nullptr;
  float gunPitchPivotOffset = 0.0f;  ///< not used
  float gunPitchPivotMin = -180.0f;
  float gunPitchPivotMax = 180.0f;
  float gunPitchPivotVelocity = 50.0f;

  // --- projectiles
  Node* projectileClass = nullptr;
  float projectileBornAtDistance = 1.0f;  ///< world units ahead of the barrel
  float projectileLifetime = 30.0f;       ///< s
  float projectileInitialSpeed = 500.0f;  ///< world units/s
  Vec3 projectileAcceleration{0};         ///< N, world axes
  Vec3 projectileLocalAcceleration{0};    ///< N, projectile axes
  float projectileParallelDrag = 0.0f;    ///< 1/s
  float projectilePerpendicularDrag = 0.05f;  ///< 1/s
  int projectilePoolMax = 64;             ///< most projectiles this gun ever makes

  // --- explosions
  Node* explosionClass = nullptr;
  float explosionLifetime = 5.0f;  ///< s
  float explosionSize = 1.0f;      ///< world units, starting scale
  float explosionForce = 0.0f;     ///< blast amount (GWindBasic::blowSet)
  Vec3 explosionSpeed{0};          ///< world units/s the explosion drifts
  int explosionPoolMax = 16;       ///< most explosions this gun ever makes

  bool startedOk = false;

  // --- state (read by tests and the HUD)
  float yawWanted = 0, yawCurrent = 0, pitchWanted = 0, pitchCurrent = 0;  ///< degrees
  float gunHaloRemaining = -1.0f;  ///< s of flash left; negative: none
  bool gunHaloFlag = true;
  GSProjectileAux* firstSleepedProjectile = nullptr;
  GSExplosionAux* firstSleepedExplosion = nullptr;

  /// Signed angle from a to b in degrees, −180..180: atan2(|a × b|, a · b),
  /// negative when (a × b) · axis ≤ 0.
  static float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);

  bool projectileShot();
  bool projectileLaunch();
  bool explosionPlace(const Vec3& position, const Quat& rotation, float size, const Vec3& speed);
  bool OnProjectileImpact(GSProjectileAux* projectile);
  bool OnProjectileDied(GSProjectileAux* projectile);
  bool OnExplosionDied(GSExplosionAux* explosion);
  bool dualGunCoupleHasBeenFired();

  int projectileCount() const { return static_cast<int>(projectiles_.size()); }
  int explosionCount() const { return static_cast<int>(explosions_.size()); }
  /// Whether the trigger source reads as held this step.
  bool triggerHeld() const;

  void start() override;
  void fixedUpdate() override;
  void onDestroy() override;
  ~GSGunAux() override;

 private:
  friend class GSProjectileAux;
  friend class GSExplosionAux;
  const std::shared_ptr<GSGunAux*>& link() const { return self_; }
  void forgetProjectile(GSProjectileAux* p);
  void forgetExplosion(GSExplosionAux* e);
  void aim(float step);
  GSProjectileAux* takeProjectile();
  GSExplosionAux* takeExplosion();
  void raiseCountdown();

  std::shared_ptr<GSGunAux*> self_ = std::make_shared<GSGunAux*>(this);
  Rigidbody* parentBody_ = nullptr;
  std::vector<GSProjectileAux*> projectiles_;  ///< every projectile made, capacity projectilePoolMax
  std::vector<GSExplosionAux*> explosions_;    ///< every explosion made, capacity explosionPoolMax
  std::uint64_t stamp_ = 0;
};

}  // namespace wh
