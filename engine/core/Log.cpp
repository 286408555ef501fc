#include "engine/core/Log.h"

#include <cstdio>

namespace wh {
namespace {
LogCapture* g_capture = nullptr;
bool g_echo = true;
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  for (LogCapture* c = g_capture; c; c = c->previous_) c->lines_.push_back({level, std::string(text)});
  if (!g_echo) return;
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

void Log::setEchoToStderr(bool echo) { g_echo = echo; }
bool Log::echoToStderr() { return g_echo; }

RepeatLimiter::RepeatLimiter(std::chrono::seconds interval, Clock clock)
    : interval_(interval), clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })) {}

bool RepeatLimiter::write(LogLevel level, std::string_view key, std::string_view text) {
  const auto now = clock_();
  auto it = seen_.find(key);
  if (it == seen_.end()) {
    seen_.emplace(std::string(key), Seen{now, 0});
    Log::write(level, text);
    return true;
  }
  Seen& s = it->second;
  if (now - s.lastWritten < interval_) {
    ++s.suppressed;
    return false;
  }
  if (s.suppressed > 0)
    Log::write(level, fmt::format("{} ({} times since the last report)", text, s.suppressed + 1));
  else
    Log::write(level, text);
  s = Seen{now, 0};
  return true;
}

LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }

LogCapture::~LogCapture() {
  // Captures end in reverse order of creation.
  g_capture = previous_;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

bool LogCapture::contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace wh
