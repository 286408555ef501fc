#pragma once
// Diagnostics: info, warning and error lines to stderr and to the sinks that
// tests (and the flight lab) attach. One thread: the engine's main thread.
#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);

  // Lines also go to stderr unless muted (tests that expect errors mute it).
  static void setEchoToStderr(bool echo);
  static bool echoToStderr();
};

// Keeps a failure that repeats (a read-only folder at every write, a missing
// cloud folder at every save) from flooding the log: the first occurrence of
// each failure is written, later ones at most once per `interval`, with the
// number of occurrences since the last line. Failures are told apart by a
// key that the caller chooses (the failing step), not by their text, which may
// carry changing details.
class RepeatLimiter {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  explicit RepeatLimiter(std::chrono::seconds interval = std::chrono::minutes(1), Clock clock = {});

  /// Writes `text` now or counts it for the next line; true when written.
  bool write(LogLevel level, std::string_view key, std::string_view text);

 private:
  struct Seen {
    std::chrono::steady_clock::time_point lastWritten;
    long suppressed = 0;
  };
  std::chrono::seconds interval_;
  Clock clock_;
  std::map<std::string, Seen, std::less<>> seen_;
};

// Collects every line written while it lives; nests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  std::vector<std::string> texts(LogLevel level) const;
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
  LogCapture* previous_ = nullptr;
};

}  // namespace wh
