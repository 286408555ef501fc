#include "engine/core/Node.h"
#include "engine/core/NumberFormat.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/drives/GDriveBlades.h"
#include "flight/drives/GDriveSettings.h"

#include <cmath>

namespace wh {
namespace {

constexpr float kHalfPi = kPi * 0.5f;

float signedSquare(float v) { return v * std::fabs(v); }

}  // namespace

void GDriveBlades::commonFactors(const GAircraft& a, const GDriveSettings& d, Working& w) {
  w.prop_v = d.drive_rpm * d.bladeLength * kPi / 60.0f;
  w.prop_s = d.bladeLength * 0.5f * (d.bladeWidthMin + d.bladeWidthMax);
  w.prop_o = std::cos(d.bladeAnglePitch * kDeg2Rad) * w.prop_s * d.bladeShapeCoefficient * a.kdrag *
             static_cast<float>(d.bladeNumber);
}

void GDriveBlades::propeller(GAircraft& a, GDriveSettings& d, const Vec3& windSample, Working& w) {
  commonFactors(a, d, w);
  const float angle = kHalfPi - d.bladeAngleYaw * kDeg2Rad;
  w.prop_vn = w.prop_v * std::cos(angle);
  // Advance speed through the air: the body's velocity less the wind it flies in.
  const Vec3 forward = a.node() ? a.node()->forward() : kVecForward;
  const float u = dot(a.rigidbodyVelocity - windSample, forward);
  // Faster than the blades push the air, the full static value stands (not zero).
  w.prop_vnd = u < w.prop_vn ? w.prop_vn - u : w.prop_vn;
  d.drive_output = w.prop_o * w.prop_vnd * w.prop_vnd;
  d.bladeWashSpeed = w.prop_vnd;
}

void GDriveBlades::rotor(GAircraft& a, GDriveSettings& d, float c, float p, float s, Working& w) {
  if (a.globalDebugNodes)
    a.log("rotor control: engine_throttle = " + formatShortDecimal(c) + "; engine_forward_throttle = " +
          formatShortDecimal(p) + "; engine_side_throttle = " + formatShortDecimal(s) + ";");
  commonFactors(a, d, w);
  const float collective = (c - 0.5f + d.rotorCollectiveBias) * d.rotorCollectiveCoefficient;
  const float forward = (p - 0.5f) * d.rotorCyclicForwardCoefficient;
  const float side = (s - 0.5f) * d.rotorCyclicSideCoefficient;
  const float y = d.bladeAngleYaw * kDeg2Rad;
  w.prop_a = kHalfPi - y * (collective + forward);
  w.prop_a_b = kHalfPi - y * (collective - forward);
  w.prop_a_l = kHalfPi - y * (collective + side);
  w.prop_a_r = kHalfPi - y * (collective - side);
  const float mean = (w.prop_a + w.prop_a_b + w.prop_a_l + w.prop_a_r) * 0.25f;
  w.prop_vn = w.prop_vnd = w.prop_v * std::cos(mean);
  d.drive_output = w.prop_o * signedSquare(w.prop_vnd);
  // Lift costs rotor speed; air driven up through the disc (negative output) gives it back.
  const float f = d.throttleRpmConversionFilter;
  const float target =
      d.throttleMax * d.throttleRpmConversionRatio - d.rotorAutorotationCoefficient * d.drive_output * std::cos(mean);
  d.drive_rpm = d.drive_rpm * (1.0f - f) + f * target;
  d.bladeWashSpeed = 0.0f;
}

void GDriveBlades::rotorForces(GAircraft& a, GDriveSettings& d, Node& driveNode, const Working& w) {
  Rigidbody* body = a.rigidbody();
  if (a.simulationForcesActive && body) {
    const Vec3 up = driveNode.up();
    const Vec3 fwd = driveNode.forward() * (d.bladeLength * 0.5f);
    const Vec3 right = driveNode.right() * (d.bladeLength * 0.5f);
    const Vec3 hub = driveNode.position();
    const float angles[4] = {w.prop_a, w.prop_a_b, w.prop_a_l, w.prop_a_r};
    const Vec3 offsets[4] = {fwd, -fwd, -right, right};
    for (int i = 0; i < 4; ++i) {
      const float vp = w.prop_v * std::cos(angles[i]);
      const Vec3 force = up * (w.prop_o * 0.25f * signedSquare(vp)) * a.globalSimulationScale;
      body->addForceAtPosition(force, hub + offsets[i]);
    }
  }

  // Gyroscopic coupling, whether or not forces are active.
  const float bladeMass = d.bladeMass * static_cast<float>(d.bladeNumber);
  const float bodyMass = body ? body->mass : 0.0f;
  const float total = bladeMass + bodyMass;
  const float k = total > 0.0f ? bladeMass / total : 0.0f;
  d.rotorGyroscopicCoefficient = k;
  const Vec3 up = driveNode.up();
  const Vec3 target = normalized(d.rotorGyroscopicLastUp * k + up * (1.0f - k));
  Node* root = a.node();
  if (root && target != Vec3(0)) {
    // A world-space turn of the rotor axis, so it is applied on the world side
    // of the aircraft's rotation. Leaving an unchanged pose alone keeps the
    // physics layer from seeing a teleport in every step.
    const Quat q = fromToRotation(up, target);
    if (std::fabs(q.w) < 1.0f - 1e-7f) root->setRotation(normalize(q * root->rotation()));
  }
  d.rotorGyroscopicLastUp = driveNode.up();
}

void GDriveBlades::tailrotor(GAircraft& a, GDriveSettings& d, float c, Working& w) {
  commonFactors(a, d, w);
  const float angle = kHalfPi - d.bladeAngleYaw * kDeg2Rad * (0.5f - c);
  w.prop_vn = w.prop_vnd = w.prop_v * std::cos(angle);
  d.drive_output = w.prop_o * signedSquare(w.prop_vnd);
  d.bladeWashSpeed = 0.0f;
}

}  // namespace wh
