#include "engine/ui/NumberFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace wh;

namespace {

struct PatternCase {
  double value;
  const char* pattern;
  const char* expected;
};

// The patterns the game's labels print with, at their edges.
const PatternCase kPatterns[] = {
    // Gold: "#,0"
    {1234567, "#,0", "1,234,567"},
    {0, "#,0", "0"},
    {999, "#,0", "999"},
    {1000, "#,0", "1,000"},
    {-1234, "#,0", "-1,234"},
    {2147483647, "#,0", "2,147,483,647"},
    // Altimeter: sign sections
    {12.4, "+###0 m;-###0 m;+###0 m", "+12 m"},
    {-12.4, "+###0 m;-###0 m;+###0 m", "-12 m"},
    {0, "+###0 m;-###0 m;+###0 m", "+0 m"},
    {-0.4, "+###0 m;-###0 m;+###0 m", "+0 m"},  // rounds to zero: the zero section
    {0.4, "+###0 m;-###0 m;+###0 m", "+0 m"},
    {12345.5, "+###0 m;-###0 m;+###0 m", "+12346 m"},  // more digits than placeholders
    {2.5, "+###0 m;-###0 m;+###0 m", "+3 m"},          // halves away from zero
    {-2.5, "+###0 m;-###0 m;+###0 m", "-3 m"},
    // Speedometer and throttle: zero-padded with a unit
    {7.6, "000 海里", "008 海里"},
    {0, "000 海里", "000 海里"},
    {1234, "000 海里", "1234 海里"},
    {99.5, "000", "100"},
    // Debug labels: sign sections with decimals
    {-1.5, "+000.000;-000.000;+000.000", "-001.500"},
    {3.14159, "+000.000;-000.000;+000.000", "+003.142"},
    {0.0004, "+000.000;-000.000;+000.000", "+000.000"},
    {-0.0004, "+000.000;-000.000;+000.000", "+000.000"},
    {0.12345, "+000.0000;-000.0000;+000.0000", "+000.1235"},  // 0.12345 is just above the tie
    {0.125, "0.00", "0.13"},                                   // an exact tie: away from zero
    {1.005, "0.00", "1.00"},                                   // 1.005 is below 1.005 in binary
    // Timer parts
    {1, "00:", "01:"},
    {100, "00:", "100:"},
    {5, "00", "05"},
    // Optional digits, points and literals
    {5, "0.##", "5"},
    {5.5, "0.##", "5.5"},
    {0, "#", ""},
    {0.5, "#.0", ".5"},
    {42, "'#'0", "#42"},
    {42, "\\#0", "#42"},
    {-7, "0;(0)", "(7)"},
    {-0.2, "0;(0)", "0"},  // two sections: a negative that rounds to zero uses the first
    {-3, "0;", "-3"},      // empty negative section: the first with a minus
    {-0.2, "0", "0"},      // no "-0"
    {1234567, "#,0,", "1,235"},  // a trailing comma divides by 1000
    {std::numeric_limits<double>::quiet_NaN(), "0", "NaN"},
    {std::numeric_limits<double>::infinity(), "0", "Infinity"},
    {-std::numeric_limits<double>::infinity(), "0", "-Infinity"},
};

}  // namespace

TEST(NumberFormats, PatternsPrintAsTheLabelsExpect) {
  for (const auto& c : kPatterns)
    EXPECT_EQ(formatNumber(c.value, c.pattern), c.expected) << "value " << c.value << " pattern " << c.pattern;
}

TEST(NumberFormats, GroupedIsExactOverTheWholeRange) {
  EXPECT_EQ(formatGrouped(0), "0");
  EXPECT_EQ(formatGrouped(1234567), "1,234,567");
  EXPECT_EQ(formatGrouped(-1000), "-1,000");
  EXPECT_EQ(formatGrouped(std::numeric_limits<std::int64_t>::max()), "9,223,372,036,854,775,807");
  EXPECT_EQ(formatGrouped(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
}

TEST(NumberFormats, TimerShowsMinutesAndTwoDigitSeconds) {
  const std::pair<int, const char*> cases[] = {
      {0, "00:00"}, {75, "01:15"}, {600, "10:00"}, {5999, "99:59"}, {6000, "100:00"}, {-5, "00:00"}};
  for (auto& [s, text] : cases) EXPECT_EQ(formatTimer(s), text) << s;
}

TEST(NumberFormats, RoundHalfEvenGoesToTheEvenNeighbour) {
  const std::pair<double, double> cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},     {3.5, 4},     {-0.5, -0.0},
                                             {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {1e15 + 0.5, 1e15}};
  for (auto& [in, out] : cases) EXPECT_EQ(roundHalfEven(in), out) << in;
  EXPECT_EQ(roundHalfEvenToInt(1.0e30), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(roundHalfEvenToInt(std::nan("")), 0);
  // A prize bonus of 20 %: 12.5 -> 12, 17.5 -> 18.
  EXPECT_EQ(roundHalfEvenToInt(62.5 * 0.2), 12);
  EXPECT_EQ(roundHalfEvenToInt(87.5 * 0.2), 18);
}
