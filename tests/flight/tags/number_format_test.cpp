// The short decimal form of numbers in log lines: the platform's 7-digit
// general form for float, 15 digits for double.
#include "engine/core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wh {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

const FloatCase kFloats[] = {
    {0.5f, "0.5"},
    {10.0f, "10"},
    {1e9f, "1E+09"},
    {-0.25f, "-0.25"},
    {1e-5f, "1E-05"},            // stored as 9.99999975e-06: rounding carries into the exponent
    {0.0001f, "0.0001"},         // stored as 9.99999975e-05: fixed after the carry
    {0.01f, "0.01"},
    {123456.7f, "123456.7"},     // stored as 123456.703125
    {1234567.0f, "1234567"},     // exponent 6: still fixed
    {12345678.0f, "1.234568E+07"},
    {1e7f, "1E+07"},
    {1e6f, "1000000"},
    {100.0f, "100"},
    {0.0f, "0"},
    {-0.0f, "0"},
    {0.2f, "0.2"},               // 7 digits, not the shortest round-trip form
    {0.1f, "0.1"},
    {1.0f / 3.0f, "0.3333333"},
    {2.0f / 3.0f, "0.6666667"},
    {-1e-5f, "-1E-05"},
    {1.5e-10f, "1.5E-10"},
    {0.00012345f, "0.00012345"},
    {1234567.5f, "1234568"},     // exact tie: away from zero
    {1234566.5f, "1234567"},     // exact tie: away from zero, not to even
    {-1234566.5f, "-1234567"},
    {99999999.0f, "1E+08"},
    {std::numeric_limits<float>::max(), "3.402823E+38"},
    {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
    {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    {std::numeric_limits<float>::infinity(), "Infinity"},
    {-std::numeric_limits<float>::infinity(), "-Infinity"},
};

TEST(NumberFormat, FloatsInTheSevenDigitGeneralForm) {
  for (const FloatCase& c : kFloats) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatShortDecimal(c.value), c.text);
  }
}

struct DoubleCase {
  double value;
  const char* text;
};

const DoubleCase kDoubles[] = {
    {0.1, "0.1"},
    {1.0 / 3.0, "0.333333333333333"},
    {123456789012345.0, "123456789012345"},
    {1e15, "1E+15"},
    {0.0001, "0.0001"},
    {0.00001, "1E-05"},
    {-2.5, "-2.5"},
    {std::numeric_limits<double>::quiet_NaN(), "NaN"},
};

TEST(NumberFormat, DoublesInTheFifteenDigitGeneralForm) {
  for (const DoubleCase& c : kDoubles) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatShortDecimal(c.value), c.text);
  }
}

}  // namespace
}  // namespace wh
