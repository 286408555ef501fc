// The flight lab's inputs timeline (apps/lab/InputsFile.h): which rows it
// takes, which it refuses with the file and the line, and `fly` writing the
// channels from the step nearest each row's time on.
#include "apps/lab/InputsFile.h"
#include "apps/lab/LabCommands.h"
#include "flight/lab/lab_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace wh::lab {
namespace {

// Folder of the aircraft fixtures, set by the build. The parser tests work on text alone; the fly
// tests load a glider from here, write their timeline and CSV to a scratch folder and read the
// flight back as numbers.
const std::string kData = WINDHOP_TEST_DATA_DIR;

TEST(LabInputsFile, TakesHeaderCommentsBlankLinesSpacesAndCrlf) {
  const std::string text =
      "\xEF\xBB\xBFtime,channel,value\r\n"
      "# hold the stick back for a second\r\n"
      "0, throttle ,1\r\n"
      "\r\n"
      "  1.5,elevator,0.75\n"
      "1.5,flaps,1\n"
      "2,throttle,-1\n"
      "3e0,gears,0";
  std::vector<InputRow> rows;
  // An empty string means success. The text opens with a UTF-8 byte order mark, mixes both line
  // endings and ends without a newline; its eight lines hold five rows.
  ASSERT_EQ(parseInputs(text, "in.csv", rows), "");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].channel, Channel::throttle);
  EXPECT_FLOAT_EQ(rows[0].value, 1.0f);
  EXPECT_EQ(rows[0].line, 3);
  EXPECT_DOUBLE_EQ(rows[1].time, 1.5);
  EXPECT_EQ(rows[1].channel, Channel::elevator);
  EXPECT_FLOAT_EQ(rows[1].value, 0.75f);
  EXPECT_EQ(rows[1].line, 5);
  // This row has the same time as the one before it: equal times are accepted, only a step back in
  // time is refused.
  EXPECT_EQ(rows[2].channel, Channel::flaps);
  EXPECT_FLOAT_EQ(rows[3].value, -1.0f);  // reverse
  EXPECT_DOUBLE_EQ(rows[4].time, 3.0);
  EXPECT_EQ(rows[4].channel, Channel::gears);
}

struct BadRow {
  const char* text;
  const char* error;  ///< the whole message after the file name
};

class LabInputsFileBadRow : public ::testing::TestWithParam<BadRow> {};

TEST_P(LabInputsFileBadRow, IsRefusedNamingTheFileAndTheLine) {
  // One row is put in beforehand, so a parser that cleared or filled the caller's vector before
  // failing would change the size.
  std::vector<InputRow> rows = {InputRow{}};
  const std::string error = parseInputs(GetParam().text, "timeline.csv", rows);
  EXPECT_EQ(error, std::string("timeline.csv: ") + GetParam().error);
  EXPECT_EQ(rows.size(), 1u) << "a refused file leaves the caller's rows alone";
}

// Channel names must match exactly, case included, and a number must use up its whole field, so
// "1x" fails. Throttle takes -1 to 2, while the other channels tried here take 0 to 1. NaN and
// infinity are refused like any value out of range.
INSTANTIATE_TEST_SUITE_P(
    Rows, LabInputsFileBadRow,
    ::testing::Values(
        BadRow{"0,elevator", "line 1: expected three fields: time,channel,value"},
        BadRow{"0,elevator,0.5,1", "line 1: expected three fields: time,channel,value"},
        BadRow{"time,channel,value\n0,aileron,0.5",
               "line 2: unknown channel \"aileron\" (channels: elevator, ailerons, rudder, throttle, gears, flaps, "
               "brakes, trails)"},
        BadRow{"0,Elevator,0.5",
               "line 1: unknown channel \"Elevator\" (channels: elevator, ailerons, rudder, throttle, gears, flaps, "
               "brakes, trails)"},
        BadRow{"# c\n\nsoon,rudder,0.5", "line 3: time \"soon\": expected a number of seconds >= 0"},
        BadRow{"-1,rudder,0.5", "line 1: time \"-1\": expected a number of seconds >= 0"},
        BadRow{"nan,rudder,0.5", "line 1: time \"nan\": expected a number of seconds >= 0"},
        BadRow{"2,rudder,0.5\n1,rudder,0.4", "line 2: time 1 s is before the row above (2 s); rows go in time order"},
        BadRow{"0,rudder,1.5", "line 1: rudder value \"1.5\": expected a number from 0 to 1"},
        BadRow{"0,flaps,inf", "line 1: flaps value \"inf\": expected a number from 0 to 1"},
        BadRow{"0,throttle,2.5", "line 1: throttle value \"2.5\": expected a number from -1 to 2"},
        BadRow{"0,brakes,", "line 1: brakes value \"\": expected a number from 0 to 1"},
        BadRow{"0,trails,1x", "line 1: trails value \"1x\": expected a number from 0 to 1"}));

TEST(LabInputsFile, AMissingFileIsNamed) {
  std::vector<InputRow> rows;
  EXPECT_EQ(loadInputs(kData + "/no_such_inputs.csv", rows), kData + "/no_such_inputs.csv: cannot be read");
}

// Columns of kFlyColumns.
constexpr int kTime = 0, kElevator = 20, kAilerons = 21, kRudder = 22, kThrottle = 23, kFlaps = 25;

TEST(LabFly, HoldsTheFixedInputsUntilTheTimelineChangesThemAtTheNearestStep) {
  const ScratchDir dir;
  FlyOptions o;
  o.file = kData + "/glider.json";
  o.seconds = 1;
  o.fixedStep = 0.01;
  o.elevator = 0.4f;
  o.rudder = 0.6f;
  o.throttle = 0.3f;
  // With steps of 0.01 s, 0.803 is nearest to the step starting at 0.80 s. That step's row is
  // stamped 0.81, so the 0.805 used below falls between the last row without flaps and the first
  // with them.
  o.inputs = dir.write("inputs.csv", "time,channel,value\n0.5,elevator,0.7\n0.5,ailerons,0.2\n0.803,flaps,1\n");
  o.csv = dir.file("flight.csv");
  ASSERT_EQ(fly(o, stdout), 0);

  const auto rows = readFlyCsv(o.csv);
  ASSERT_EQ(rows.size(), 100u);
  for (const auto& r : rows) {
    ASSERT_EQ(r.size(), 28u);
    // A row is written after its step: the step that starts at 0.50 s ends at 0.51 s.
    const bool moved = r[kTime] > 0.505;
    EXPECT_FLOAT_EQ(static_cast<float>(r[kElevator]), moved ? 0.7f : 0.4f) << "t " << r[kTime];
    // The options leave the ailerons unset, so 0.5 is their value until the timeline moves them.
    EXPECT_FLOAT_EQ(static_cast<float>(r[kAilerons]), moved ? 0.2f : 0.5f) << "t " << r[kTime];
    EXPECT_FLOAT_EQ(static_cast<float>(r[kFlaps]), r[kTime] > 0.805 ? 1.0f : 0.0f) << "t " << r[kTime];
    // Rudder and throttle have no rows in the timeline, so they keep the fixed values from the
    // options through the whole flight.
    EXPECT_FLOAT_EQ(static_cast<float>(r[kRudder]), 0.6f);
    EXPECT_FLOAT_EQ(static_cast<float>(r[kThrottle]), 0.3f);
  }
  EXPECT_DOUBLE_EQ(rows.front()[kTime], 0.01);
}

TEST(LabFly, ABadInputsFileStopsItBeforeAnyOutput) {
  const ScratchDir dir;
  FlyOptions o;
  o.file = kData + "/glider.json";
  o.seconds = 1;
  // The first row is good and the second misspells its channel, so the whole timeline has to be
  // checked before the CSV is created.
  o.inputs = dir.write("inputs.csv", "0,elevator,0.5\n1,elevatr,0.6\n");
  o.csv = dir.file("flight.csv");
  EXPECT_EQ(fly(o, stdout), 1);
  EXPECT_FALSE(std::filesystem::exists(o.csv));
}

}  // namespace
}  // namespace wh::lab
