// The hangar's aircraft (content/aircraft/) flown through the flight lab's
// envelope report: every published figure within its stated tolerance, and
// every test flight close to its stored reference flight
// (tests/flight/data/reference/, written by `windhop-lab envelope --csv`), so a
// change to the flight model or to an aircraft shows as a difference.
//
// To accept an intended change, write the references again:
//   windhop-lab envelope content/aircraft/{trainer,aerobatic,bushplane,waterbomber}.json
//       --csv tests/flight/data/reference --markdown docs/aircraft-envelopes.md
#include "apps/lab/envelope/Envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wh::lab {
namespace {

const std::string kContent = std::string(WINDHOP_TEST_DATA_DIR) + "/../../../content/aircraft";
const std::string kReference = std::string(WINDHOP_TEST_DATA_DIR) + "/reference";

std::string readText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

/// Reference rows are kReferenceInterval apart; a flight matches when every
/// stored row is within these bands of the new flight at the same step.
struct Band {
  double absolute, relative;
  bool holds(double now, double ref) const { return std::fabs(now - ref) <= absolute + relative * std::fabs(ref); }
};
constexpr Band kDistance{3.0, 0.03}, kHeight{1.5, 0.03}, kSpeed{0.5, 0.03}, kPitch{1.5, 0.0};

class Envelope : public ::testing::TestWithParam<const char*> {};

/// The figures file's entry of a hangar prefab; an error text when there is none.
std::string planOf(const std::string& prefab, EnvelopePlan& plan) {
  std::vector<EnvelopePlan> plans;
  if (std::string e = loadEnvelopePlans(defaultFiguresFile(prefab), plans); !e.empty()) return e;
  return findPlan(plans, prefab, plan);
}

TEST_P(Envelope, MeetsItsPublishedFiguresAndItsReferenceFlights) {
  const std::string prefab = kContent + "/" + GetParam() + ".json";
  EnvelopePlan plan;
  ASSERT_EQ(planOf(prefab, plan), "");
  EnvelopeReport report;
  ASSERT_EQ(runEnvelope(prefab, plan, report), "");

  int given = 0;
  for (const EnvelopeResult& r : report.results) {
    if (!r.given) continue;
    ++given;
    const EnvelopeFigure& f = plan.figures.at(r.key);
    EXPECT_TRUE(r.pass) << r.key << ": measured " << r.measured << " (" << r.note << "), published " << f.value
                        << " ± " << r.tolerance * 100 << " %";
  }
  // Stall, top speed, climb and take-off are written for every aircraft.
  EXPECT_GE(given, 4);

  ASSERT_EQ(report.flights.size(), 7u);
  const std::size_t every = static_cast<std::size_t>(std::lround(kReferenceInterval / plan.fixedStep));
  for (const EnvelopeFlight& flight : report.flights) {
    SCOPED_TRACE(flight.test);
    const std::string path = kReference + "/" + GetParam() + "_" + flight.test + ".csv";
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    std::vector<EnvelopeSample> ref;
    std::string error;
    ASSERT_TRUE(parseFlightCsv(readText(path), ref, error)) << path << ": " << error;
    const std::size_t expectedRows = (flight.samples.size() + every - 1) / every;
    EXPECT_LE(std::abs(static_cast<long>(ref.size()) - static_cast<long>(expectedRows)), 2)
        << "the flight now lasts " << flight.samples.size() * plan.fixedStep << " s";
    int differences = 0;
    for (std::size_t i = 0; i < ref.size() && i * every < flight.samples.size(); ++i) {
      const EnvelopeSample& now = flight.samples[i * every];
      const EnvelopeSample& r = ref[i];
      const bool same = kDistance.holds(now.distance, r.distance) && kHeight.holds(now.height, r.height) &&
                        kSpeed.holds(now.airspeed, r.airspeed) && kPitch.holds(now.pitch, r.pitch);
      if (!same && differences++ < 3)
        ADD_FAILURE() << "at " << r.t << " s: distance " << now.distance << " (ref " << r.distance << "), height "
                      << now.height << " (" << r.height << "), airspeed " << now.airspeed << " (" << r.airspeed
                      << "), pitch " << now.pitch << " (" << r.pitch << ")";
    }
  }
}

// The figures of the flight in the air hardly depend on the step: at the Game
// world's 50 steps per second and at 200 they agree within 3 %. (The runs on
// wheels and floats differ by up to a tenth: their contact models are
// written per step.)
TEST_P(Envelope, AirborneFiguresConvergeWithTheStep) {
  const std::string prefab = kContent + "/" + GetParam() + ".json";
  EnvelopePlan game;
  ASSERT_EQ(planOf(prefab, game), "");
  EnvelopePlan fine = game;
  fine.fixedStep = 0.005;
  EnvelopeReport coarse, fineReport;
  ASSERT_EQ(runEnvelope(prefab, game, coarse), "");
  ASSERT_EQ(runEnvelope(prefab, fine, fineReport), "");
  for (std::size_t i = 0; i < coarse.results.size(); ++i) {
    const EnvelopeResult& a = coarse.results[i];
    const EnvelopeResult& b = fineReport.results[i];
    if (a.key != "stallSpeed" && a.key != "topSpeed" && a.key != "climbRate" && a.key != "glideRatio" &&
        a.key != "rollRate")
      continue;
    ASSERT_TRUE(a.valid && b.valid) << a.key;
    EXPECT_NEAR(a.measured, b.measured, 0.03 * std::fabs(b.measured)) << a.key;
  }
}

INSTANTIATE_TEST_SUITE_P(Hangar, Envelope, ::testing::Values("trainer", "aerobatic", "bushplane", "waterbomber"));

TEST(EnvelopeFigures, BadFiguresFileNamesTheFileAndThePlace) {
  const std::string path = (std::filesystem::temp_directory_path() / "windhop_bad_envelopes.json").string();
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"aircraft": [{"file": "a.json", "name": "A", "counterpart": "B", "speeds": {"rotate": 20, "climb": 30,
          "glide": 30, "touchdown": 20}, "figures": {"stallSpeed": {"value": "slow", "source": "x"}}}]})",
       "at /aircraft/0/figures/stallSpeed/value: expected a number > 0"},
      {R"({"aircraft": [{"file": "a.json", "name": "A", "counterpart": "B", "speeds": {"rotate": 20, "climb": 30,
          "glide": 30, "touchdown": 20}, "figures": {"topSpeed": {"value": 60}}}]})",
       "at /aircraft/0/figures/topSpeed/source: every figure needs its source"},
      {R"({"aircraft": [{"file": "a.json", "name": "A", "counterpart": "B", "speeds": {"rotate": 20}}]})",
       "at /aircraft/0/speeds/climb: expected a speed > 0"},
      {R"({"aircraft": [ { "file": )", "malformed JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    { std::ofstream(path) << c.text; }
    std::vector<EnvelopePlan> plans;
    const std::string error = loadEnvelopePlans(path, plans);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  std::filesystem::remove(path);
}

TEST(EnvelopeFigures, ReferenceCsvRoundTripsAndRejectsDamage) {
  EnvelopeFlight f{"climb", {{0.02, 1.5, 2.25, 38.125, 0.5, 3.25, -0.5, 0.625, 1}}};
  std::vector<EnvelopeSample> back;
  std::string error;
  ASSERT_TRUE(parseFlightCsv(flightCsv(f, 1), back, error)) << error;
  ASSERT_EQ(back.size(), 1u);
  EXPECT_DOUBLE_EQ(back[0].airspeed, 38.125);
  EXPECT_FALSE(parseFlightCsv(std::string(kEnvelopeCsvColumns) + "\n0.02,1,2,x,0,0,0,0,0\n", back, error));
  EXPECT_NE(error.find("line 2: column 4"), std::string::npos) << error;
  EXPECT_FALSE(parseFlightCsv("t,x\n", back, error));
}

}  // namespace
}  // namespace wh::lab
