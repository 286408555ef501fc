// The flight lab's trim (apps/lab/Trim.h) on the propeller trainer fixture:
// the elevator, throttle and pitch it finds, flown back with `fly` and every
// control fixed, hold height and speed for 20 s; where no trim exists it says
// which control ran out.
#include "apps/lab/LabCommands.h"
#include "apps/lab/Trim.h"
#include "flight/lab/lab_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wh::lab {
namespace {

const std::string kData = WINDHOP_TEST_DATA_DIR;
const std::string kContent = kData + "/../../../content/aircraft";

struct TrimCase {
  double speed;  ///< m/s
  double step;   ///< s
};

class LabTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(LabTrim, FlownBackWithFixedControlsHoldsHeightAndSpeedFor20Seconds) {
  const TrimCase c = GetParam();
  TrimOptions o;
  o.file = kData + "/prop_trainer.json";
  o.speed = c.speed;
  o.altitude = 400;
  o.fixedStep = c.step;
  TrimResult r;
  ASSERT_EQ(findTrim(o, r), "");
  ASSERT_TRUE(r.found) << r.why;
  EXPECT_GT(r.elevator, 0.0);
  EXPECT_LT(r.elevator, 1.0);
  EXPECT_GT(r.throttle, 0.0);
  EXPECT_LT(r.throttle, 1.0);
  EXPECT_NEAR(r.angleOfAttack, r.pitch, 0.2) << "level flight: the nose is as far above the path as above the horizon";
  EXPECT_GT(r.drag, 0.0);
  // Measured apart (the surfaces' forces, the drives' push): in steady level flight they balance.
  EXPECT_NEAR(r.drag, r.thrust, 0.03 * r.thrust);

  const ScratchDir dir;
  FlyOptions f;
  f.file = o.file;
  f.seconds = 20;
  f.fixedStep = c.step;
  f.altitude = 400;
  f.speed = static_cast<float>(c.speed);
  f.pitchGiven = true;
  f.pitch = static_cast<float>(r.pitch);
  f.elevator = static_cast<float>(r.elevator);
  f.throttle = static_cast<float>(r.throttle);
  f.ailerons = static_cast<float>(r.ailerons);
  f.csv = dir.file("trimmed.csv");
  ASSERT_EQ(fly(f, stdout), 0);

  const auto rows = readFlyCsv(f.csv);
  double highest = 0, lowest = 1e9, slowest = 1e9, fastest = 0;
  for (const auto& v : rows) {
    const double height = v[2], speed = std::hypot(v[7], v[8], v[9]);
    highest = std::max(highest, height), lowest = std::min(lowest, height);
    slowest = std::min(slowest, speed), fastest = std::max(fastest, speed);
  }
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(std::lround(20 / c.step)));
  EXPECT_LT(highest, 405.0);
  EXPECT_GT(lowest, 395.0);
  EXPECT_GT(slowest, c.speed - 1.0);
  EXPECT_LT(fastest, c.speed + 1.0);
  EXPECT_LT(r.heightBand, 5.0) << "trim's own check flight";
}

INSTANTIATE_TEST_SUITE_P(Speeds, LabTrim,
                         ::testing::Values(TrimCase{30, 0.02}, TrimCase{45, 0.02}, TrimCase{45, 0.0025}));

TEST(LabTrim, FlyingSlowerNeedsAHigherAngleOfAttack) {
  TrimOptions o;
  o.file = kData + "/prop_trainer.json";
  o.fixedStep = 0.02;
  TrimResult slow, fast;
  o.speed = 25;
  ASSERT_EQ(findTrim(o, slow), "");
  o.speed = 50;
  ASSERT_EQ(findTrim(o, fast), "");
  ASSERT_TRUE(slow.found && fast.found) << slow.why << fast.why;
  EXPECT_GT(slow.angleOfAttack, fast.angleOfAttack + 1.0);
}

struct NoTrimCase {
  const char* file;  ///< under the test data folder, or "content/..." for the hangar
  double speed;
  double step;       ///< s; 0: the Game world's
  const char* why;   ///< a pattern found in TrimResult::why
};

class LabNoTrim : public ::testing::TestWithParam<NoTrimCase> {};

TEST_P(LabNoTrim, SaysWhichControlRanOut) {
  const NoTrimCase c = GetParam();
  const std::string file = c.file;
  TrimOptions o;
  o.file = file.rfind("content/", 0) == 0 ? kContent + "/" + file.substr(8) : kData + "/" + file;
  o.speed = c.speed;
  o.fixedStep = c.step;
  TrimResult r;
  ASSERT_EQ(findTrim(o, r), "");
  EXPECT_FALSE(r.found);
  EXPECT_THAT(r.why, ::testing::ContainsRegex(c.why));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LabNoTrim,
    ::testing::Values(NoTrimCase{"glider.json", 30, 0.02, "no drive"},
                      NoTrimCase{"prop_trainer.json", 75, 0.02, "out of thrust.*too fast"},
                      NoTrimCase{"content/trainer.json", 12, 0, "too slow"}));

TEST(LabTrim, AMissingAircraftIsAnErrorNamingTheFile) {
  TrimOptions o;
  o.file = kData + "/no_such_aircraft.json";
  o.speed = 40;
  TrimResult r;
  const std::string error = findTrim(o, r);
  EXPECT_NE(error.find(o.file), std::string::npos) << error;
  EXPECT_EQ(trim(o, stdout), 1);
}

}  // namespace
}  // namespace wh::lab
