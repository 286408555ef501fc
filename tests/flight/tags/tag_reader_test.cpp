// Node-name tag grammar and the log lines of the readers.
#include "flight/tags/TagReader.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wh {
namespace {

// --- grammar -----------------------------------------------------------------

struct CutCase {
  // The whole node name to search.
  const char* name;
  // The key with its leading underscore and its colon, as the Find functions take it. The Replace
  // functions take the bare key.
  const char* prefix;
  // Expected return of both FindString and FindIsSet.
  bool present;
  // Empty for an absent tag and also for a present tag with no value, so only the flag above tells
  // the two apart.
  const char* value;  ///< exact-case cut
};

// Exact-case cutting with suffix "_".
const CutCase kCutCases[] = {
    {"_id:abc_", "_id:", false, ""},            // at the very start: not found
    {"x_id:abc_", "_id:", true, "abc"},
    {"x_id:abc", "_id:", false, ""},            // no closing underscore
    {"x_id:_", "_id:", true, ""},               // empty value
    {"x_ID:Abc_", "_id:", false, ""},           // exact case
    {"x_id:Abc_", "_id:", true, "Abc"},         // exact case keeps the value's case
    {"x_a:1_a:2_", "_a:", true, "1"},           // first occurrence wins
    {"_a:1_x_a:2_", "_a:", false, ""},          // first occurrence at the start hides the later one
    {"wing_surface_id:a_", "_id:", true, "a"},  // shares the underscore with _surface_
    {"x_id:a:b_", "_id:", true, "a:b"},         // the value runs to the next underscore only
    {"x_wash:0.5_more_", "_wash:", true, "0.5"},
    {"plain", "_id:", false, ""},
    {"", "_id:", false, ""},
};

TEST(TagReader, CutsValuesAsTheGrammarSays) {
  for (const CutCase& c : kCutCases) {
    SCOPED_TRACE(c.name);
    // A leftover value, to prove that FindString overwrites its output even when it finds nothing.
    std::string value = "stale";
    EXPECT_EQ(TagReader::FindString(c.name, c.prefix, "_", value), c.present);
    EXPECT_EQ(value, c.value);
    // The presence test follows the same rules as the cut: a tag at the very start or without a
    // closing underscore is not set, while one with an empty value is.
    EXPECT_EQ(TagReader::FindIsSet(c.name, c.prefix, "_"), c.present);
  }
}

// The key here is bare. The test adds the underscore and colon for the Find call, while the
// Replace calls receive it as it stands.
struct CaseInsensitiveCase {
  const char* name;
  const char* key;
  bool present;
  const char* value;  ///< lower case
};

// Case is varied on both sides, in the name and in the key. The rules on position and closing
// underscore stay those of the exact-case search.
const CaseInsensitiveCase kIgnoreCaseCases[] = {
    {"x_ID:Abc_", "id", true, "abc"},
    {"x_id:Abc_", "ID", true, "abc"},
    {"Flap_surface_id:Flap1_", "id", true, "flap1"},
    {"x_coefficientXDrag:0.2_", "coefficientxdrag", true, "0.2"},
    {"x_Axis1:Elevator_", "axis1", true, "elevator"},
    {"_id:abc_", "id", false, ""},
    {"x_id:abc", "id", false, ""},
    {"x_id:_", "id", true, ""},
    {"x_ids:abc_", "id", false, ""},  // the colon is part of the prefix
};

TEST(TagReader, KeysIgnoreCaseAndValuesComeBackLowered) {
  for (const CaseInsensitiveCase& c : kIgnoreCaseCases) {
    SCOPED_TRACE(c.name);
    std::string value = "stale";
    EXPECT_EQ(TagReader::FindStringIgnoreCase(c.name, std::string("_") + c.key + ":", "_", value), c.present);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(TagReader::ReplaceIsSetIgnoreCase(c.name, c.key), c.present);
    // The default stands in for an absent tag only. "x_id:_" is present with an empty value, so
    // the result is empty and not "dflt".
    EXPECT_EQ(TagReader::ReplaceStringIgnoreCase(c.name, c.key, "dflt"), c.present ? c.value : "dflt");
  }
}

// When the text does not parse, the expected value is 0, because parseNumber writes 0 as well as
// returning false.
struct NumberCase {
  const char* text;
  bool parses;
  float value;
};

// The whole text must be one decimal number: "12abc", "1e" and " 1" fail rather than giving the
// part that reads. "1e39" is above the largest float, about 3.4e38, and fails instead of becoming
// infinity.
const NumberCase kNumbers[] = {
    {"0.5", true, 0.5f},   {"-20", true, -20.0f},   {"+3", true, 3.0f},      {".5", true, 0.5f},
    {"5.", true, 5.0f},    {"1e9", true, 1e9f},     {"1E+09", true, 1e9f},   {"2.5e-3", true, 2.5e-3f},
    {"", false, 0.0f},     {"x", false, 0.0f},      {"1.2.3", false, 0.0f},  {"1e", false, 0.0f},
    {".", false, 0.0f},    {"-", false, 0.0f},      {"0x10", false, 0.0f},   {"1,5", false, 0.0f},
    {" 1", false, 0.0f},   {"inf", false, 0.0f},    {"nan", false, 0.0f},    {"1e39", false, 0.0f},
    {"12abc", false, 0.0f},
};

TEST(TagReader, NumbersParseOrReadAsZero) {
  for (const NumberCase& c : kNumbers) {
    SCOPED_TRACE(c.text);
    // Not an expected value in any row, so a parse that left its output untouched would be caught.
    float value = 99.0f;
    EXPECT_EQ(TagReader::parseNumber(c.text, value), c.parses);
    EXPECT_FLOAT_EQ(value, c.value);
    // Present in a name either way, so the default is replaced.
    const std::string name = std::string("x_k:") + c.text + "_";
    // A value ends at the next underscore, so a text containing one would be cut short and could
    // not match the expected number.
    if (std::string(c.text).find('_') == std::string::npos) {
      // For the text "x" the name is "x_k:x_". The tag is present but unreadable, so the result is
      // 0, not the default 7.
      EXPECT_FLOAT_EQ(TagReader::ReplaceFloatIgnoreCase(name, "k", 7.0f), c.value);
      float found = 99.0f;
      // True means that the tag was found, not that its value parsed. A caller that must tell a
      // real 0 from a bad number needs parseNumber.
      EXPECT_TRUE(TagReader::FindFloat(name, "_k:", "_", found));
      EXPECT_FLOAT_EQ(found, c.value);
    }
  }
}

TEST(TagReader, AbsentTagsGiveZeroValuesOrTheDefault) {
  // The three outputs start at non-empty values, so the checks below show that the Find forms
  // clear them when the tag is absent. Code that wants to keep a default must use the Replace
  // forms.
  float f = 5.0f;
  bool b = true;
  std::string s = "x";
  EXPECT_FALSE(TagReader::FindFloatIgnoreCase("wing_surface_", "_wash:", "_", f));
  EXPECT_FALSE(TagReader::FindBoolIgnoreCase("wing_surface_", "_debug:", "_", b));
  EXPECT_FALSE(TagReader::FindStringIgnoreCase("wing_surface_", "_id:", "_", s));
  EXPECT_EQ(f, 0.0f);
  EXPECT_FALSE(b);
  EXPECT_EQ(s, "");
  EXPECT_EQ(TagReader::ReplaceFloatIgnoreCase("wing_surface_", "wash", 0.75f), 0.75f);
  EXPECT_EQ(TagReader::ReplaceStringIgnoreCase("wing_surface_", "id", "kept"), "kept");
  // Both defaults are tried, since a reader that returned a fixed value would pass with one of
  // them.
  EXPECT_TRUE(TagReader::ReplaceBoolIgnoreCase("wing_surface_", "powered", true, {}));
  EXPECT_FALSE(TagReader::ReplaceBoolIgnoreCase("wing_surface_", "powered", false, {}));
}

// A row holds the expected presence and truth separately, because "x_flag:0_" is present and false
// while "x_flag:true" is absent and also reads as false.
struct TruthCase {
  const char* name;
  bool present;
  bool value;
};

// In these rows "enabled", "true" and "1" count as true in any letter case. Other present values,
// even "yes" and "01", are false and still replace a default of true.
const TruthCase kTruths[] = {
    {"x_flag:Enabled_", true, true}, {"x_flag:true_", true, true},  {"x_flag:TRUE_", true, true},
    {"x_flag:1_", true, true},       {"x_flag:yes_", true, false},  {"x_flag:0_", true, false},
    {"x_flag:_", true, false},       {"x_flag:01_", true, false},   {"x_flag:true", false, false},
};

TEST(TagReader, TruthValues) {
  for (const TruthCase& c : kTruths) {
    SCOPED_TRACE(c.name);
    // Starts at the opposite of the expected value, so the check passes only if the call writes
    // its output.
    bool value = !c.value;
    EXPECT_EQ(TagReader::FindBoolIgnoreCase(c.name, "_flag:", "_", value), c.present);
    EXPECT_EQ(value, c.value);
    // An absent tag keeps the default, whichever it is.
    EXPECT_EQ(TagReader::ReplaceBoolIgnoreCase(c.name, "flag", true, {}), c.present ? c.value : true);
  }
  bool exact = true;
  EXPECT_TRUE(TagReader::FindBool("x_flag:Enabled_", "_flag:", "_", exact));
  EXPECT_TRUE(exact);  // the value is lowered even in the exact-case form
}

// A flag is plain text to look for, with no value to cut out. Unlike a key, it is also found at
// position 0, and it may include a value, as "_pivot:fwd_" does.
TEST(TagReader, FlagsAreExactCaseSubstrings) {
  EXPECT_TRUE(TagReader::hasFlag("Flap_surface_coefficientXDrag:0.2_", "_surface_"));
  EXPECT_FALSE(TagReader::hasFlag("Flap_surface_", "_Surface_"));
  EXPECT_TRUE(TagReader::hasFlag("aileron_pivot:fwd_up_", "_pivot:fwd_"));
  EXPECT_TRUE(TagReader::hasFlag("aileron_pivot:fwd_up_", "_up_"));  // shares an underscore
  EXPECT_TRUE(TagReader::hasFlag("_surface_", "_surface_"));        // flags may stand at the start
}

TEST(TagReader, LaterKeysReadIntoOneFieldOverrideEarlierOnes) {
  // The way readers fill a field from a short key and then its long name.
  const char* name = "Flap_surface_wash:0.5_propWashFactor:0.25_";
  float propWashFactor = 1.0f;
  // Each result is passed on as the next default: 1 becomes 0.5 here and 0.25 on the next line. If
  // the long name were absent, 0.5 would remain. Swapping the two calls would let the short key
  // win.
  propWashFactor = TagReader::ReplaceFloatIgnoreCase(name, "wash", propWashFactor);
  propWashFactor = TagReader::ReplaceFloatIgnoreCase(name, "propWashFactor", propWashFactor);
  EXPECT_FLOAT_EQ(propWashFactor, 0.25f);
  float exponent = 2.0f;
  // Neither key is in the name, so the starting 2 passes through both calls unchanged.
  exponent = TagReader::ReplaceFloatIgnoreCase(name, "exponent", exponent);
  exponent = TagReader::ReplaceFloatIgnoreCase(name, "coefficientExponent", exponent);
  EXPECT_FLOAT_EQ(exponent, 2.0f);
}

// --- logging -------------------------------------------------------------------

// Stands in for the singleton aircraft's `log`: writes only while debugging is on.
class TagReaderLog : public ::testing::Test {
 protected:
  // The echo switch is shared by the whole process, so its old state is saved here and put back in
  // TearDown. Otherwise later tests would run with the echo off.
  void SetUp() override {
    echo_ = Log::echoToStderr();
    Log::setEchoToStderr(false);
  }
  void TearDown() override {
    Log::setEchoToStderr(echo_);
  }

  // Returns whether the line was written. The switch is read on each call, so a test can change it
  // after the sink has been made.
  bool log(std::string_view line) {
    if (!globalDebugNodes) return false;
    Log::info(line);
    return true;
  }

  // GoogleTest builds a new fixture for each test, so switching this off in one test does not
  // carry over to the next.
  bool globalDebugNodes = true;
  /// What GAircraft passes its number and text readers: the singleton's `log`.
  const TagReader::LogSink singletonLog = [this](std::string_view line) { return log(line); };
  // Holds the log lines that the tests compare. Lines sent to a test's own sink do not appear
  // here.
  LogCapture capture;

 private:
  bool echo_ = true;
};

// A line is four spaces, the full node name, the key and the value in brackets. The name has one
// readable number, one unreadable and one missing key, and only the first two give a line.
TEST_F(TagReaderLog, NumberReaderLogsThroughTheSinkWithFourSpaces) {
  const char* name = "Flap_surface_coefficientXDrag:0.2_wash:x_";
  EXPECT_FLOAT_EQ(TagReader::ReplaceFloatIgnoreCase(name, "coefficientXDrag", 1.0f, singletonLog), 0.2f);
  // "x" is no number, so both the returned and the logged value are 0, not the default 1.
  EXPECT_FLOAT_EQ(TagReader::ReplaceFloatIgnoreCase(name, "wash", 1.0f, singletonLog), 0.0f);
  // An absent key returns its default and logs nothing, which is why two lines are expected from
  // three calls.
  EXPECT_FLOAT_EQ(TagReader::ReplaceFloatIgnoreCase(name, "exponent", 2.0f, singletonLog), 2.0f);
  EXPECT_EQ(capture.texts(LogLevel::Info),
            (std::vector<std::string>{"    Flap_surface_coefficientXDrag:0.2_wash:x_ coefficientXDrag is [0.2]",
                                      "    Flap_surface_coefficientXDrag:0.2_wash:x_ wash is [0]"}));
}

// The log shows the parsed number, not the text of the tag: "1000000000" is printed as 1E+09, and
// "2000.0" loses its decimals.
TEST_F(TagReaderLog, NumbersAreLoggedInTheShortDecimalForm) {
  TagReader::ReplaceFloatIgnoreCase("e_drive_force:1000000000_", "force", 0.0f, singletonLog);
  TagReader::ReplaceFloatIgnoreCase("e_drive_rpms:2000.0_", "rpms", 0.0f, singletonLog);
  TagReader::ReplaceFloatIgnoreCase("p_pivot_axis1min:-20_", "axis1min", 0.0f, singletonLog);
  EXPECT_EQ(capture.texts(LogLevel::Info),
            (std::vector<std::string>{"    e_drive_force:1000000000_ force is [1E+09]",
                                      "    e_drive_rpms:2000.0_ rpms is [2000]",
                                      "    p_pivot_axis1min:-20_ axis1min is [-20]"}));
}

TEST_F(TagReaderLog, TextReaderLogsTheLoweredValueAndTheCallersKey) {
  // The name has "ID" and the caller passes "Id". The line repeats the node name and the caller's
  // key as given, and only the value is lowered.
  EXPECT_EQ(TagReader::ReplaceStringIgnoreCase("Flap_surface_ID:Flap1_", "Id", "", singletonLog), "flap1");
  EXPECT_EQ(capture.texts(LogLevel::Info),
            (std::vector<std::string>{"    Flap_surface_ID:Flap1_ Id is [flap1]"}));
}

TEST_F(TagReaderLog, NothingIsLoggedWhileTheSingletonsDebuggingIsOff) {
  globalDebugNodes = false;
  // The switch affects only the log line. The value is still read from the name.
  EXPECT_FLOAT_EQ(TagReader::ReplaceFloatIgnoreCase("x_wash:0.5_", "wash", 1.0f, singletonLog), 0.5f);
  EXPECT_EQ(TagReader::ReplaceStringIgnoreCase("x_id:a_", "id", "", singletonLog), "a");
  EXPECT_TRUE(capture.lines().empty());
}

// The sink argument is left out here, and the values are the same as with one.
TEST_F(TagReaderLog, WithoutASingletonReadersReturnValuesButLogNothing) {
  EXPECT_FLOAT_EQ(TagReader::ReplaceFloatIgnoreCase("x_wash:0.5_", "wash", 1.0f), 0.5f);
  EXPECT_EQ(TagReader::ReplaceStringIgnoreCase("x_id:a_", "id", ""), "a");
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(TagReaderLog, TruthReaderLogsThroughTheAircraftItIsCalledFor) {
  // Another aircraft (not the singleton) with its own debugging switch.
  bool otherDebug = true;
  std::vector<std::string> otherLines;
  // Captures by reference, so clearing otherDebug further down silences this same sink.
  const TagReader::LogSink other = [&](std::string_view line) {
    if (!otherDebug) return false;
    otherLines.emplace_back(line);
    return true;
  };
  // "no" is not one of the true words, so the tag turns the default true into false. The line
  // shows the resulting truth value, not the word "no".
  EXPECT_FALSE(TagReader::ReplaceBoolIgnoreCase("e_drive_powered:no_", "powered", true, other));
  EXPECT_TRUE(TagReader::ReplaceBoolIgnoreCase("e_drive_bladeWashEnabled:1_", "bladeWashEnabled", false, other));
  EXPECT_EQ(otherLines, (std::vector<std::string>{"    e_drive_powered:no_ powered is [false]",
                                                  "    e_drive_bladeWashEnabled:1_ bladeWashEnabled is [true]"}));
  EXPECT_TRUE(capture.lines().empty());  // not through the singleton

  otherDebug = false;
  // With the switch off the tag still overrides the default false, but the list stays at the two
  // earlier lines.
  EXPECT_TRUE(TagReader::ReplaceBoolIgnoreCase("e_drive_powered:true_", "powered", false, other));
  // An empty sink is accepted too, and the value is still read.
  EXPECT_TRUE(TagReader::ReplaceBoolIgnoreCase("e_drive_powered:true_", "powered", false, {}));
  EXPECT_EQ(otherLines.size(), 2u);
  EXPECT_TRUE(capture.lines().empty());
}

// These calls take no sink, and the empty capture shows that they do not write to the log by
// themselves either.
TEST_F(TagReaderLog, PresenceTestsAndFindFormsNeverLog) {
  std::string s;
  float f = 0.0f;
  bool b = false;
  EXPECT_TRUE(TagReader::ReplaceIsSetIgnoreCase("x_id:a_", "id"));
  EXPECT_TRUE(TagReader::FindStringIgnoreCase("x_id:a_", "_id:", "_", s));
  // The same tag, "k:1", is read as a number here and as a truth value on the next line. The
  // reader called decides the type, not the tag.
  EXPECT_TRUE(TagReader::FindFloatIgnoreCase("x_k:1_", "_k:", "_", f));
  EXPECT_TRUE(TagReader::FindBoolIgnoreCase("x_k:1_", "_k:", "_", b));
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace wh
