/*
 * Turns CSV text into time-ordered rows and plays them into an aircraft's output fields.
 * loadInputs reads the whole file for parseInputs, which drops blank and comment lines and has
 * parseRow check the rest. Because parseRow refuses a row that goes back in time, InputPlayer can
 * walk the list with one index that only moves forward. Errors travel as returned text, and an
 * empty string means success.
 */
#include "InputsFile.h"

#include "flight/aircraft/GAircraft.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

namespace wh::lab {

// The order must match the Channel enum, because parseRow casts the index of the matching name
// straight to a Channel.
const char* const kChannelNames[8] = {"elevator", "ailerons", "rudder", "throttle",
                                      "gears",    "flaps",    "brakes", "trails"};

namespace {

// A carriage return is stripped at the end only, which makes files with Windows line ends parse
// like the others.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The whole text must be used up, so "1s" fails. from_chars also accepts "inf" and "nan", which
// the isfinite test turns away.
bool number(std::string_view s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

/// Splits a row at its commas; false when it has not exactly three fields.
bool fields(std::string_view row, std::string_view (&out)[3]) {
  int n = 0;
  while (true) {
    const std::size_t comma = row.find(',');
    // Tested before the store, so a fourth field never writes past `out`. "1,flaps,0.5," is
    // refused too, since its last comma opens an empty fourth field.
    if (n == 3) return false;
    out[n++] = trim(row.substr(0, comma));
    if (comma == std::string_view::npos) break;
    row.remove_prefix(comma + 1);
  }
  return n == 3;
}

/// An error text for a bad row, or empty with `row` filled.
std::string parseRow(std::string_view text, double earliest, InputRow& row) {
  std::string_view f[3];
  if (!fields(text, f)) return "expected three fields: time,channel,value";
  if (!number(f[0], row.time) || row.time < 0)
    return fmt::format("time \"{}\": expected a number of seconds >= 0", f[0]);
  // Equal times are allowed; such rows are applied in file order, so the last one for a channel
  // wins.
  if (row.time < earliest)
    return fmt::format("time {:g} s is before the row above ({:g} s); rows go in time order", row.time, earliest);
  int c = 0;
  while (c < 8 && f[1] != kChannelNames[c]) ++c;
  if (c == 8)
    return fmt::format("unknown channel \"{}\" (channels: elevator, ailerons, rudder, throttle, gears, flaps, "
                       "brakes, trails)",
                       f[1]);
  row.channel = static_cast<Channel>(c);
  const bool throttle = row.channel == Channel::throttle;
  const double lo = throttle ? -1 : 0, hi = throttle ? 2 : 1;
  double v = 0;
  if (!number(f[2], v) || v < lo || v > hi)
    return fmt::format("{} value \"{}\": expected a number from {:g} to {:g}", f[1], f[2], lo, hi);
  row.value = static_cast<float>(v);
  return {};
}

}  // namespace

std::string parseInputs(std::string_view text, const std::string& file, std::vector<InputRow>& out) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark from a spreadsheet
  std::vector<InputRow> rows;
  int line = 0;
  bool first = true;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    const std::string_view raw = trim(text.substr(0, eol));
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    // Counted before any line is skipped, so error messages give the line number an editor shows.
    ++line;
    if (raw.empty() || raw.front() == '#') continue;
    // Only the first line with content may be the header, though comments can stand above it. If
    // it is not the header, it goes on to be parsed as data.
    if (std::exchange(first, false)) {
      std::string_view f[3];
      if (fields(raw, f) && f[0] == "time" && f[1] == "channel" && f[2] == "value") continue;
    }
    InputRow row;
    row.line = line;
    if (std::string e = parseRow(raw, rows.empty() ? 0.0 : rows.back().time, row); !e.empty())
      return fmt::format("{}: line {}: {}", file, line, e);
    rows.push_back(row);
  }
  // `out` is assigned only once every row has passed, so a failed parse leaves the caller's list
  // as it was.
  out = std::move(rows);
  return {};
}

std::string loadInputs(const std::string& path, std::vector<InputRow>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return path + ": cannot be read";
  std::stringstream s;
  s << f.rdbuf();
  return parseInputs(s.str(), path, out);
}

float& channelOutput(GAircraft& a, Channel channel) {
  switch (channel) {
    case Channel::elevator:
      return a.inputElevator_output;
    case Channel::ailerons:
      return a.inputAilerons_output;
    case Channel::rudder:
      return a.inputRudder_output;
    case Channel::throttle:
      return a.inputThrottle_output;
    case Channel::gears:
      return a.inputGears_output;
    case Channel::flaps:
      return a.inputFlaps_output;
    case Channel::brakes:
      return a.inputBrakes_output;
    case Channel::trails:
      // Falls to the return below the switch, which gives the function a valid reference on every
      // path.
      break;
  }
  return a.inputTrails_output;
}

// With a step of 0.02 s, a row at 0.045 s is applied by the step that starts at 0.04 (limit 0.05),
// while one at 0.055 s waits for the step at 0.06. Each row is written once, so calls must come
// with rising times; several due rows are applied in one call.
void InputPlayer::apply(GAircraft& aircraft, double time, double fixedStep) {
  // Half a step of slack: a row lands on the step nearest its time, whatever the float sum of the clock.
  while (next_ < rows_.size() && rows_[next_].time < time + 0.5 * fixedStep) {
    channelOutput(aircraft, rows_[next_].channel) = rows_[next_].value;
    ++next_;
  }
}

}  // namespace wh::lab
