// What keeps an aircraft from flying off to nowhere: bodies and tags the
// set-up refuses (naming the node and the key), the fixed step's guard that
// puts a runaway at rest with one report, and the lab's flight ending at a crash.
#include "apps/lab/LabCommands.h"
#include "flight/aircraft_rig.h"
#include "flight/lab/lab_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using testing_flight::child;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Refusal {
  const char* what;
  std::function<void(AircraftRig&)> spoil;
  std::vector<const char*> named;  ///< fragments the error must hold: the node, the key, the value
};

class AircraftSetUpRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(AircraftSetUpRefuses, NamingTheNodeAndTheKeyAndLeavesTheBodyAtRest) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalDebugNodes = false;
  child(rig.root, "Wing_surface_id:wing_", Vec3(0), Vec3(8, 0.2f, 1.5f));
  GetParam().spoil(rig);
  LogCapture log;
  rig.setUp();

  const std::string& refusal = rig.aircraft->refusal();
  for (const char* fragment : GetParam().named) EXPECT_NE(refusal.find(fragment), std::string::npos) << refusal;
  EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{refusal});
  EXPECT_EQ(rig.aircraft->surfaces_count + rig.aircraft->labeled_surfaces_count, 0);
  EXPECT_TRUE(rig.body->isKinematic);

  rig.body->setVelocity(Vec3(0, 0, 50));
  const Vec3 before = rig.root->position();
  engine.stepFixed(50);
  EXPECT_EQ(rig.root->position(), before) << "a refused aircraft never flies";
  EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, AircraftSetUpRefuses,
    ::testing::Values(
        Refusal{"mass_zero", [](AircraftRig& r) { r.body->mass = 0; }, {"\"Plane\"", "\"mass\"", "is 0 kg"}},
        Refusal{"mass_negative", [](AircraftRig& r) { r.body->mass = -3; }, {"\"Plane\"", "\"mass\"", "-3"}},
        Refusal{"mass_nan", [](AircraftRig& r) { r.body->mass = kNaN; }, {"\"Plane\"", "\"mass\"", "nan"}},
        Refusal{"inertia_zero_moment",
                [](AircraftRig& r) { r.aircraft->kineticsInertiaTensor = Vec3(1800, 0, 1200); },
                {"\"Plane\"", "\"kineticsInertiaTensor\"", "(1800, 0, 1200)"}},
        Refusal{"inertia_negative",
                [](AircraftRig& r) { r.aircraft->kineticsInertiaTensor = Vec3(1800, -2600, 1200); },
                {"\"Plane\"", "\"kineticsInertiaTensor\"", "-2600"}},
        Refusal{"inertia_infinite",
                [](AircraftRig& r) { r.aircraft->kineticsInertiaTensor = Vec3(kInf, 2600, 1200); },
                {"\"kineticsInertiaTensor\"", "inf"}},
        Refusal{"tag_overflows_a_float",
                [](AircraftRig& r) { child(r.root->child(0), "Flap_surface_wash:1e39_"); },
                {"\"Flap_surface_wash:1e39_\"", "\"wash:1e39\""}},
        Refusal{"tag_nan",
                [](AircraftRig& r) { child(r.root, "Tail_surface_custom_coefficientYLiftWhenZNegativeFlow:nan_"); },
                {"\"Tail_surface_custom_coefficientYLiftWhenZNegativeFlow:nan_\"",
                 "\"coefficientYLiftWhenZNegativeFlow:nan\""}},
        Refusal{"tag_infinite_with_sign", [](AircraftRig& r) { child(r.root, "Rudder_surface_wash:-inf_"); },
                {"\"Rudder_surface_wash:-inf_\"", "\"wash:-inf\""}}),
    [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.what); });

TEST(AircraftSetUp, TakesSoundBodiesAndTextOrSmallNumberTags) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalDebugNodes = false;
  rig.aircraft->kineticsInertiaTensor = Vec3(1800, 2600, 1200);
  child(rig.root, "Wing_surface_id:inf_wash:1e-3_", Vec3(0), Vec3(8, 0.2f, 1.5f));  // an id is text
  child(rig.root, "Tail_surface_wash:3.4e38_", Vec3(0, 0, -3));
  LogCapture log;
  rig.setUp();
  EXPECT_EQ(rig.aircraft->refusal(), "");
  EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{});
  EXPECT_EQ(rig.aircraft->surfaces_count + rig.aircraft->labeled_surfaces_count, 2);
  EXPECT_FALSE(rig.body->isKinematic);
}

struct Runaway {
  const char* what;
  std::function<void(AircraftRig&)> kick;
  const char* reported;
};

class AircraftGuard : public ::testing::TestWithParam<Runaway> {};

TEST_P(AircraftGuard, ReportsOnceWithTheTimePutsItAtRestAndAPlacementReleasesIt) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalDebugNodes = false;
  rig.setUp();
  engine.stepFixed(20);
  ASSERT_FALSE(rig.aircraft->halted());
  LogCapture log;
  GetParam().kick(rig);
  engine.stepFixed(40);

  ASSERT_TRUE(rig.aircraft->halted());
  const std::vector<std::string> errors = log.texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << "reported once, not once a step";
  // The first step after the kick finds it: the 21st, which ends at 0.42 s at the 0.02 s step.
  ASSERT_FLOAT_EQ(engine.time().fixedDeltaTime, 0.02f);
  EXPECT_NE(errors[0].find("GAircraft \"Plane\": at t = 0.42 s "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().reported), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("put at rest"), std::string::npos) << errors[0];
  EXPECT_EQ(rig.body->velocity(), Vec3(0));
  EXPECT_TRUE(isFinite(rig.root->position()));
  const Vec3 rest = rig.root->position();
  engine.stepFixed(40);
  EXPECT_EQ(rig.root->position(), rest);

  // A pause and its end leave it where it is: only a placement flies it again.
  rig.aircraft->flight().isPhysicsPaused = true;
  engine.stepFixed(2);
  rig.aircraft->flight().isPhysicsPaused = false;
  engine.stepFixed(2);
  EXPECT_TRUE(rig.body->isKinematic);
  rig.aircraft->placeAt(Vec3(0, 100, 0), Vec3(0), 30.0f);
  EXPECT_FALSE(rig.aircraft->halted());
  EXPECT_FALSE(rig.body->isKinematic);
  engine.stepFixed(10);
  EXPECT_GT(rig.root->position().z, 1.0f);
  EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, AircraftGuard,
    ::testing::Values(
        Runaway{"too_fast", [](AircraftRig& r) { r.body->setVelocity(Vec3(0, 0, 2000)); },
                "speed 2000 m/s, past the bound of 1500 m/s"},
        Runaway{"too_high", [](AircraftRig& r) { r.root->setPosition(Vec3(0, 250000, 0)); },
                "height 250000 m, past the bound of 200000 m"},
        Runaway{"too_deep", [](AircraftRig& r) { r.root->setPosition(Vec3(0, -250000, 0)); },
                "height -250000 m, past the bound of 200000 m"},
        Runaway{"not_finite", [](AircraftRig& r) { r.root->setPosition(Vec3(0, kNaN, 0)); },
                "its position or velocity is not finite"}),
    [](const ::testing::TestParamInfo<Runaway>& i) { return std::string(i.param.what); });

TEST(AircraftGuard, StaysQuietUpToTheBounds) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalDebugNodes = false;
  rig.setUp();
  rig.root->setPosition(Vec3(0, 190000, 0));
  rig.body->setVelocity(Vec3(0, 0, 1400));
  LogCapture log;
  engine.stepFixed(20);
  EXPECT_FALSE(rig.aircraft->halted());
  EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{});
}

}  // namespace

namespace lab {
namespace {

constexpr int kPosY = 2, kIsCrashed = 19;

TEST(LabFly, EndsTheFlightAtTheCrashAboveTheGround) {
  const ScratchDir dir;
  FlyOptions o;
  o.file = std::string(WINDHOP_TEST_DATA_DIR) + "/glider.json";
  o.seconds = 30;
  o.altitude = 100;
  o.speed = 60;
  o.elevator = 0;  // full nose down, into the ground
  o.csv = dir.file("flight.csv");
  for (double step : {0.02, 0.0025}) {
    SCOPED_TRACE(step);
    o.fixedStep = step;
    ASSERT_EQ(fly(o, stdout), 0);
    const auto rows = readFlyCsv(o.csv);
    ASSERT_GT(rows.size(), 10u);
    ASSERT_LT(static_cast<double>(rows.size()), o.seconds / step) << "the flight goes on after the crash";
    EXPECT_EQ(rows.back()[kIsCrashed], 1.0);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) ASSERT_EQ(rows[i][kIsCrashed], 0.0) << "row " << i;
    for (const auto& r : rows) ASSERT_GT(r[kPosY], 0.0) << "under the ground at t " << r[0];
  }
}

}  // namespace
}  // namespace lab
}  // namespace wh
