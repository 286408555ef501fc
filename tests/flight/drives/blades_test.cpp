// Blade models of propellers, rotors and tail rotors: the worked numbers,
// zero output at zero speed, the neutral points of collective, cyclic and
// tail rotor, the advance-speed rule with its wind, and the rotor's
// gyroscopic coupling.
#include "flight/aircraft_rig.h"

#include "flight/drives/GDriveBlades.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using testing_flight::child;

GDriveSettings propeller3000() {
  GDriveSettings d;
  d.drive_rpm = 3000.0f;
  d.bladeLength = 1.0f;
  return d;
}

TEST(Blades, PropellerAdvanceSpeed) {
  Engine engine;
  AircraftRig rig(engine);
  GAircraft& a = *rig.aircraft;
  GDriveBlades::Working w;
  a.kdrag = 6.0f;
  struct Case {
    Vec3 velocity, wind;
    float effective;
  } const cases[] = {
      {Vec3(0), Vec3(0), 53.72f},
      {Vec3(0, 0, 50), Vec3(0), 3.72f},
      {Vec3(0, 0, 60), Vec3(0), 53.72f},  // faster than the blades push: the full static value
      {Vec3(0), Vec3(0, 0, -10), 43.72f},  // a headwind is advance speed through the air
      {Vec3(0, 20, 0), Vec3(0), 53.72f},   // only the speed along the aircraft's forward axis counts
  };
  for (const Case& c : cases) {
    GDriveSettings d = propeller3000();
    a.rigidbodyVelocity = c.velocity;
    GDriveBlades::propeller(a, d, c.wind, w);
    EXPECT_NEAR(w.prop_v, 157.08f, 0.01f);
    EXPECT_NEAR(w.prop_vn, 53.72f, 0.01f);
    EXPECT_NEAR(d.bladeWashSpeed, c.effective, 0.01f);
    const float o = std::cos(kDeg2Rad) * (1.0f * 0.5f * 0.2f) * 0.9f * 6.0f * 3.0f;
    EXPECT_NEAR(d.drive_output, o * d.bladeWashSpeed * d.bladeWashSpeed, 1e-4f * d.drive_output);
  }
}

TEST(Blades, ZeroSpeedGivesZeroForceAndWash) {
  Engine engine;
  AircraftRig rig(engine);
  GAircraft& a = *rig.aircraft;
  GDriveBlades::Working w;
  a.kdrag = 6.0f;
  GDriveSettings prop, rotor, tail;
  prop.bladeWashSpeed = rotor.bladeWashSpeed = tail.bladeWashSpeed = 5.0f;
  rotor.throttleRpmConversionFilter = 0.0f;  // keep the rpm at 0 through the autorotation update
  GDriveBlades::propeller(a, prop, Vec3(0), w);
  GDriveBlades::rotor(a, rotor, 1.0f, 0.8f, 0.2f, w);
  GDriveBlades::tailrotor(a, tail, 1.0f, w);
  for (const GDriveSettings* d : {&prop, &rotor, &tail}) {
    EXPECT_EQ(d->drive_output, 0.0f);
    EXPECT_EQ(d->bladeWashSpeed, 0.0f);
  }
}

TEST(Blades, RotorNeutralPointsAndCyclic) {
  Engine engine;
  AircraftRig rig(engine);
  GAircraft& a = *rig.aircraft;
  GDriveBlades::Working w;
  a.globalDebugNodes = false;
  a.kdrag = 6.0f;
  GDriveSettings d;
  d.drive_rpm = 400.0f;
  d.bladeLength = 5.0f;
  // power 0 with bias 0.5 and coefficient 1: zero collective, neutral cyclics, no lift anywhere
  GDriveBlades::rotor(a, d, 0.0f, 0.5f, 0.5f, w);
  for (float angle : {w.prop_a, w.prop_a_b, w.prop_a_l, w.prop_a_r}) EXPECT_NEAR(std::cos(angle), 0.0f, 1e-6f);
  EXPECT_NEAR(d.drive_output, 0.0f, 1e-3f);

  // forward cyclic: more lift in front than behind; side cyclic: left more than right
  GDriveBlades::rotor(a, d, 0.5f, 0.8f, 0.7f, w);
  EXPECT_LT(w.prop_a, w.prop_a_b);
  EXPECT_LT(w.prop_a_l, w.prop_a_r);
  EXPECT_GT(d.drive_output, 0.0f);

  // negative collective pushes down
  GDriveBlades::rotor(a, d, -0.5f, 0.5f, 0.5f, w);
  EXPECT_LT(d.drive_output, 0.0f);
}

TEST(Blades, RotorLogLine) {
  Engine engine;
  AircraftRig rig(engine);
  GAircraft& a = *rig.aircraft;
  GDriveBlades::Working w;
  GDriveSettings d;
  testing_flight::InfoLines log;
  GDriveBlades::rotor(a, d, 0.25f, 0.5f, 1.0f, w);
  EXPECT_TRUE(log.capture.contains(
      "rotor control: engine_throttle = 0.25; engine_forward_throttle = 0.5; engine_side_throttle = 1;"));
  a.globalDebugNodes = false;
  log.capture.clear();
  GDriveBlades::rotor(a, d, 0.25f, 0.5f, 1.0f, w);
  EXPECT_TRUE(log.lines().empty());
}

TEST(Blades, TailRotorIsNeutralAtHalfInput) {
  Engine engine;
  AircraftRig rig(engine);
  GAircraft& a = *rig.aircraft;
  GDriveBlades::Working w;
  a.kdrag = 6.0f;
  GDriveSettings d;
  d.drive_rpm = 2000.0f;
  GDriveBlades::tailrotor(a, d, 0.5f, w);
  EXPECT_NEAR(d.drive_output, 0.0f, 1e-3f);
  GDriveBlades::tailrotor(a, d, 0.8f, w);
  const float push = d.drive_output;
  GDriveBlades::tailrotor(a, d, 0.2f, w);
  EXPECT_NEAR(d.drive_output, -push, 1e-3f * std::fabs(push));
  EXPECT_GT(std::fabs(push), 1.0f);
}

TEST(Blades, GyroscopicCoefficientAndCoupling) {
  Engine engine;
  AircraftRig rig(engine);
  rig.body->mass = 3600.0f;
  rig.aircraft->globalDebugNodes = false;
  Node* hub = child(rig.root, "hub");
  rig.setUp();
  GDriveSettings d;
  d.bladeMass = 100.0f;
  d.bladeNumber = 4;
  // the aircraft pitched 10° since the rotor axis was last seen upright
  rig.root->setRotation(euler(Vec3(10, 0, 0)));
  d.rotorGyroscopicLastUp = kVecUp;
  GDriveBlades::rotorForces(*rig.aircraft, d, *hub, GDriveBlades::Working{});
  EXPECT_FLOAT_EQ(d.rotorGyroscopicCoefficient, 0.1f);  // 400 / 4000
  // pulled a tenth of the way back towards upright, and the new axis remembered
  EXPECT_NEAR(angleBetween(rig.root->up(), kVecUp), 9.0f, 0.05f);
  EXPECT_NEAR(angleBetween(d.rotorGyroscopicLastUp, hub->up()), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace wh
