#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wh;

namespace {

// A failure at 20 Hz for three minutes (a read-only data folder written every
// frame) gives one line at once and one a minute after, each with its count;
// another failure is news of its own.
TEST(RepeatLimiter, ARepeatedFailureIsWrittenOnceThenOnceAMinuteWithItsCount) {
  auto now = std::chrono::steady_clock::time_point{};
  RepeatLimiter limiter(std::chrono::minutes(1), [&] { return now; });
  LogCapture log;
  Log::setEchoToStderr(false);
  for (int tick = 0; tick < 20 * 180; ++tick) {
    limiter.write(LogLevel::Error, "write", "store: cannot write");
    if (tick == 100) limiter.write(LogLevel::Warning, "flush", "store: flush failed");
    now += std::chrono::milliseconds(50);
  }
  Log::setEchoToStderr(true);
  const std::vector<std::string> errors = log.texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "store: cannot write");
  // 1,200 ticks a minute: the one written and 1,199 counted before it, so the line stands for 1,200.
  EXPECT_EQ(errors[1], "store: cannot write (1200 times since the last report)");
  EXPECT_EQ(errors[2], "store: cannot write (1200 times since the last report)");
  EXPECT_EQ(log.texts(LogLevel::Warning), std::vector<std::string>{"store: flush failed"});
}

}  // namespace
