/*
 * Models a node-driven helicopter rotor as four lift points around the hub and one tail force. The
 * step turns the caller's air velocity and the pilot inputs into collective, roll, pitch, yaw and
 * damper commands, low-passes them, then applies them to the aircraft's body. The factor functions
 * supply gains for ground effect, forward flight and overspeed. The low-pass states live on the
 * aircraft while the power factor and rpm live in the drive's record, so both carry over to the
 * next step. The caller then turns the shaft by the rpm set at the end.
 */
#include "flight/drives/GBasicRotor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/drives/LabeledSurfaceDriveDesc.h"

namespace wh {
namespace {

constexpr float kAtSpeedFloor = 0.1f;  ///< m/s; keeps the overspeed exponents finite
constexpr Vec3 kWorldUp{0, 1, 0};

/// |exponent^(max(0, |z| + offsetSpeed) / atSpeed) − 1| within [min, max], plus offsetValue.
float overspeed(float exponent, float atSpeed, float lo, float hi, float offsetSpeed, float offsetValue, float z) {
  // Below -offsetSpeed the power is 0 and the growth is nil. With exponent 2, atSpeed 50 and
  // offsetSpeed -50, a z of 100 gives 2^1 - 1 = 1 before the limits. The sign of z has no effect.
  const float grown = std::pow(exponent, std::max(0.0f, std::fabs(z) + offsetSpeed) / atSpeed);
  return std::max(lo, std::min(hi, std::fabs(grown - 1.0f))) + offsetValue;
}

float finiteOrZero(float v) { return std::isnan(v) ? 0.0f : v; }

struct StepEnvironment {
  float dt = 0.02f;  ///< s, fixed step length
  float w = 9.81f;   ///< m/s², magnitude of gravity
};

// Without an engine the defaults of the struct stand, so the step still has a usable time step and
// gravity.
StepEnvironment environmentOf(const GAircraft& a) {
  StepEnvironment env;
  Engine* e = a.engine() ? a.engine() : Engine::current();
  if (!e) return env;
  env.dt = e->time().fixedDeltaTime;
  env.w = magnitude(e->system<PhysicsWorld>().gravity());
  return env;
}

}  // namespace

// Lift gain near the ground, 1 when the effect is off or the ground is out of probe range. The
// negated comparison also sends a NaN distance to 1.
float GBasicRotor::groundFactor(const GAircraft& a, float nodeHeight) {
  if (a.kineticsGroundEffect != GAircraft::TGroundEffectType::helicoptersoft ||
      !(a.distanceToGround < a.kineticsGroundEffectProbeMaxDistance))
    return 1.0f;
  // M is the gain at the ground and K the gain at height d: with M 1.5, K 1.2 and d 10, h = 0
  // gives 1.5 and h = 10 gives 1.2.
  const float M = a.kineticsGroundEffectMaxValue;
  const float K = a.kineticsGroundEffectCoeficient;
  const float d = a.kineticsGroundEffectCoeficientDistance;
  const float h = nodeHeight - a.yPositionOfGround;
  // A zero reference distance makes the factor a step at the ground.
  float g = d != 0.0f ? M * std::pow(M / K, -h / d) : (h > 0.0f ? 1.0f : M);
  // Written as a negation so that NaN becomes 1 as well. The cap below matters when the node is
  // under the ground height, where the power would exceed M.
  if (!(g >= 1.0f)) g = 1.0f;
  return std::min(g, M);
}

float GBasicRotor::translationalFactor(const GDriveSettings& d, float s) {
  if (!(s > 0.0f)) return 0.0f;
  const float t = std::pow(d.basicRotorVelocityFactor, -d.basicRotorProjectedVelocityFactor / s);
  return std::isfinite(t) ? t : 0.0f;
}

// The AtSpeed setting is a divisor here and in the roll and yaw variants; step() raises it to the
// floor before calling them.
float GBasicRotor::overspeedPitch(const GDriveSettings& d, float z) {
  return overspeed(d.overspeedPitchFactorExponent, d.overspeedPitchFactorAtSpeed, d.overspeedPitchFactorMin,
                   d.overspeedPitchFactorMax, d.overspeedPitchFactorOffsetSpeed, d.overspeedPitchFactorOffsetValue, z);
}

float GBasicRotor::overspeedRoll(const GDriveSettings& d, float z) {
  return overspeed(d.overspeedRollFactorExponent, d.overspeedRollFactorAtSpeed, d.overspeedRollFactorMin,
                   d.overspeedRollFactorMax, d.overspeedRollFactorOffsetSpeed, d.overspeedRollFactorOffsetValue, z);
}

float GBasicRotor::overspeedYaw(const GDriveSettings& d, float z) {
  return overspeed(d.overspeedYawFactorExponent, d.overspeedYawFactorAtSpeed, d.overspeedYawFactorMin,
                   d.overspeedYawFactorMax, d.overspeedYawFactorOffsetSpeed, d.overspeedYawFactorOffsetValue, z);
}

// qf and qs are neutral at 0.5, and v is the air velocity in world axes. Without a body or root
// node nothing changes, so the rpm keeps its last value.
void GBasicRotor::step(GAircraft& a, LabeledSurfaceDriveDesc& d, Node& node, const Vec3& v, float qf, float qs) {
  Rigidbody* body = a.rigidbody();
  Node* root = a.node();
  if (!body || !root) return;
  const StepEnvironment env = environmentOf(a);
  const float m = body->mass;

  // On/off factor
  float pf = d.poweredFactor * (1.0f - d.poweredFactorFilter);
  // The factor glides to 1 when powered and to 0 otherwise: with a filter of 0.1 it goes 0, 0.1,
  // 0.19. The first simulation frames count as unpowered.
  if (a.simulationFirstFrames_complete && d.powered) pf += d.poweredFactorFilter;
  d.poweredFactor = pf;

  const Vec3 position = node.position();
  const Vec3 up = node.up(), forward = node.forward(), right = node.right();
  const float g = groundFactor(a, position.y);

  // Air velocity in the rotor frame
  const float x = dot(v, right), y = dot(v, up), z = dot(v, forward);
  const float sh = std::sqrt(x * x + z * z);

  const float T = translationalFactor(d, sh);
  const float Tm = T * d.basicRotorProjectedVelocityMultiplier;
  const float G = Tm / 6.0f;

  // Vertical damper, stronger near the ground while sinking
  float D = pf * d.dumperForceMultiplier * -std::numbers::pi_v<float> * d.bladeLength * d.bladeLength * a.kdrag * y *
            std::fabs(y);
  // D opposes the motion along the rotor axis, growing with the square of y. The ground gain
  // applies only while moving down in world terms, whatever the rotor's tilt.
  if (dot(v, kWorldUp) < 0.0f) D *= g;

  const float Vr = a.vibration(d.overspeedRollFactorVibratorId, env.dt);
  const float Vy = a.vibration(d.overspeedYawFactorVibratorId, env.dt);
  const float Vp = a.vibration(d.overspeedPitchFactorVibratorId, env.dt);

  // The floors are written back to the settings and must come before the overspeed calls. They
  // also keep the divisor of the rpm formula at the end at 0.3 or more.
  d.overspeedPitchFactorAtSpeed = std::max(d.overspeedPitchFactorAtSpeed, kAtSpeedFloor);
  d.overspeedRollFactorAtSpeed = std::max(d.overspeedRollFactorAtSpeed, kAtSpeedFloor);
  d.overspeedYawFactorAtSpeed = std::max(d.overspeedYawFactorAtSpeed, kAtSpeedFloor);

  // Dropping the point velocity clears the filter at once; otherwise the old speed would fade out
  // over many steps and keep the overspeed terms alive.
  float& zf = a.overspeed_tmp_z_filtered;
  zf = a.flight().GAircraftDropPointVelocity ? 0.0f
                                             : zf * (1.0f - a.overspeed_tmp_z_filter) + a.overspeed_tmp_z_filter * z;
  const float Ep = overspeedPitch(d, zf), Ey = overspeedYaw(d, zf), Er = overspeedRoll(d, zf);

  // Collective, reduced while climbing with lift (or sinking with down-thrust)
  const float t = a.inputThrottle_output + d.throttleBiasOffset;
  const float B = d.throttleBiasMultiplier * m * env.w;
  const bool withThrust = (y > 0.0f && t > 0.0f) || (y < 0.0f && t < 0.0f);
  // For a vertical-speed base of 0.5, moving with the thrust at the reference speed halves R, and
  // moving against it doubles R.
  const float verticalExponent = (withThrust ? 1.0f : -1.0f) * std::fabs(y) / d.climbReductionWithVerticalSpeedAtSpeed;
  const float speedReduction = std::pow(d.climbReductionWithSpeed, sh / d.climbReductionWithSpeedAtSpeed);
  const float R = speedReduction * std::pow(d.climbReductionWithVerticalSpeed, verticalExponent);
  // R takes effect only below 0.005: values of 1 and 0.01 both give B * t * 0.005, while 0.002
  // gives B * t * 0.002.
  const float C = B * t * std::min(0.005f, R);

  // Level-flight helpers
  const float uUp = dot(kWorldUp, up), uFwd = dot(kWorldUp, forward), uRight = dot(kWorldUp, right);
  // L1 scales both cyclic terms and is at most 0.1, so L1 * 20 peaks at 2. Full side cyclic then
  // adds 0.5 * 190 * 2 = 190 to roll, and full forward cyclic 1110 to pitch, independent of mass.
  const float L1 = std::min(0.1f, speedReduction);
  const float rs =
      std::pow(d.rollReductionWithSpeed, std::pow(sh, d.rollReductionWithSpeedSmooth) /
                                             std::pow(d.rollReductionWithSpeedAtSpeed, d.rollReductionWithSpeedSmooth));

  // Roll: self-levelling, side cyclic, overspeed upset; then roll-rate damping
  float roll = m * uRight * std::min(0.1f, d.rollReductionWithMassFactor) * rs +
               (qs - 0.5f) * 100.0f * 1.9f * (L1 * 20.0f) +
               pf * uUp * uUp * uUp * m * (d.overspeedRollFactorVibration * Vr + d.overspeedRollFactorMultiplier) * Er *
                   sign(d.overspeedRollFactor);
  const float wr = dot(body->angularVelocity(), root->forward());
  // With a positive smoothing exponent W is zero at no roll rate. A setting of 1 at the reference
  // rate gives m * (2 - 1) = m, ten times the roll limit below.
  const float W = m * (std::pow(d.rollReductionWithRollSpeed + 1.0f,
                                std::pow(std::fabs(wr), d.rollReductionWithRollSpeedSmooth) /
                                    std::pow(d.rollReductionWithRollSpeedAtSpeed, d.rollReductionWithRollSpeedSmooth)) -
                       1.0f);
  // W acts only when roll and wr have opposite signs, and it can carry roll through zero. The
  // clamp therefore has to follow it.
  if (wr > 0.0f && roll < 0.0f) roll += W;
  if (wr <= 0.0f && roll > 0.0f) roll -= W;
  roll = clamp(roll, -0.1f * m, 0.1f * m);

  // Pitch: overspeed upset, forward cyclic, self-levelling
  const float pitch = m * (d.overspeedPitchFactorVibration * Vp + d.overspeedPitchFactorMultiplier) * Ep +
                      (qf - 0.5f) * 20.0f * 55.5f * (L1 * 20.0f) -
                      uFwd * m * std::min(0.1f, d.pitchReductionWithMassFactor);

  // Yaw: overspeed upset and the rudder's tail force
  const float yaw = pf * m * (d.overspeedYawFactorVibration * Vy + d.overspeedYawFactorMultiplier) * Ey +
                    d.yawForceMultiplier * (a.inputRudder_output - 0.5f);

  float& Cf = a.engine_force_common_filtered;
  float& Pf = a.engine_force_pitch_filtered;
  float& Rf = a.engine_force_roll_filtered;
  float& Yf = a.engine_force_yaw_filtered;
  float& Df = a.engine_force_dumper_filtered;
  // Each state blends in its previous value, so a single NaN would persist through all later
  // steps; replacing it with zero lets the filter recover.
  Cf = finiteOrZero(C * d.commonFilter + (1.0f - d.commonFilter) * Cf);
  Pf = finiteOrZero(pitch * d.pitchFilter + (1.0f - d.pitchFilter) * Pf);
  Rf = finiteOrZero(roll * d.rollFilter + (1.0f - d.rollFilter) * Rf);
  Yf = finiteOrZero(yaw * d.yawFilter + (1.0f - d.yawFilter) * Yf);
  Df = finiteOrZero(D * d.dumperFilter + (1.0f - d.dumperFilter) * Df);

  // Lift points. A positive offset moves collective to the front (FR) or the
  // left (LR) point, a negative one to the rear or the right point.
  const float FR = d.throttleForwardRearOffset, LR = d.throttleLeftRightOffset;
  // The damper joins each point outside the gain, as D already contains pf. At zero in-plane speed
  // G is 0, so the point's own gain offset alone passes the command. The limit scales with mass.
  auto point = [&](float gainOffset, float command, float cut) {
    return clamp(Df + pf * (G + gainOffset) * command, -cut * m, cut * m);
  };
  // Pitch is added in front and subtracted at the rear, forming a couple. An FR of 0.2 gives the
  // front 1.2 * Cf and leaves the rear at Cf; left and right work alike with roll.
  const float front =
      point(d.basicRotorProjectedVelocityForwardOffset, Pf + (FR > 0.0f ? (FR + 1.0f) * Cf : Cf), 100.0f);
  const float rear = point(d.basicRotorProjectedVelocityRearOffset, (FR < 0.0f ? (1.0f - FR) * Cf : Cf) - Pf, 100.0f);
  const float left = point(d.basicRotorProjectedVelocityLeftOffset, Rf + (LR > 0.0f ? (LR + 1.0f) * Cf : Cf), 150.0f);
  const float rightForce =
      point(d.basicRotorProjectedVelocityRightOffset, (LR < 0.0f ? (1.0f - LR) * Cf : Cf) - Rf, 150.0f);

  // Equals 1 when the air density matches the bias; it scales the four lift forces and the tail
  // force, not the velocity changes further down.
  const float rho = std::pow(a.airdensity / d.basicRotorAirdensityBias, d.basicRotorAirdensityExp);
  if (a.simulationForcesActive) {
    const float r = d.basicRotorBladeForcePoint * d.bladeLength;
    body->addForceAtPosition(up * rho * front, position + forward * r);
    body->addForceAtPosition(up * rho * rear, position - forward * r);
    body->addForceAtPosition(up * rho * left, position - right * r);
    body->addForceAtPosition(up * rho * rightForce, position + right * r);
    body->addForceAtPosition(right * -rho * Yf, node.transformPoint(d.basicRotorTailOffset));
  }

  // Rotation damping and the overspeed shake go through the body's velocity
  // changes of this step, so they add to the forces rather than overwrite the
  // velocity the physics step integrates. The damping scale is kept within
  // 0..1: a translational multiplier above 100 would otherwise reverse the spin.
  const float keep = clamp((100.0f - Tm) / 105.0f, 0.0f, 1.0f);
  // Adding (keep - 1) times the spin leaves keep times the spin. At Tm = 0 keep is about 0.952,
  // and from Tm = 100 the rotation stops. This is applied per step without dt, so the damping rate
  // depends on the step length.
  body->addTorque(body->angularVelocity() * (keep - 1.0f), ForceMode::VelocityChange);
  // Either factor passing 0.1 switches on both shake terms.
  if (std::fabs(Ey) > 0.1f || std::fabs(Ep) > 0.1f)
    body->addForce(root->right() * Ey * (d.overspeedYawFactorVibration * Vy) +
                       root->up() * Ep * (d.overspeedPitchFactorVibration * Vp),
                   ForceMode::VelocityChange);

  // Engine speed, varying with the vertical air speed
  const float atSpeeds = d.overspeedYawFactorAtSpeed + d.overspeedRollFactorAtSpeed + d.overspeedPitchFactorAtSpeed;
  // Set directly, since pf already smooths starting and stopping. With pf 1, target 300,
  // multiplier 1 and atSpeeds 150, a y of 15 gives 330 rpm and -15 gives 270.
  d.drive_rpm = pf * d.theoreticalTargetRpms * (d.basicRotorVariationMultiplier * y / atSpeeds + 1.0f);
}

}  // namespace wh
