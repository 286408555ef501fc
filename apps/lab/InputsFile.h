#pragma once
// A timeline of control inputs for `windhop-lab fly --inputs FILE`: CSV rows
// of `time,channel,value` (format and example in docs/lab-inputs.md).
//
//   time     s of simulated time from the release, >= 0, never before the row above
//   channel  elevator, ailerons, rudder, throttle, gears, flaps, brakes or trails
//   value    the channel's output: 0..1 (0.5 neutral for the sticks, gears 1 =
//            extended); throttle -1..2 (below 0 reverse, above 1 afterburner)
//
// A row sets its channel from the fixed step nearest its time on, until the
// channel's next row. Blank lines and lines starting with '#' are skipped; a
// first line `time,channel,value` is a header.
#include <string>
#include <string_view>
#include <vector>

namespace wh {
class GAircraft;
}

namespace wh::lab {

enum class Channel { elevator, ailerons, rudder, throttle, gears, flaps, brakes, trails };

/// The short names in Channel order, as the rows and the fly CSV's columns spell them.
extern const char* const kChannelNames[8];

struct InputRow {
  double time = 0;  ///< s
  Channel channel = Channel::elevator;
  float value = 0;
  int line = 0;     ///< 1-based line of the file
};

/// Parses the text of an inputs file; on a bad row an error "FILE: line N: ..." and `out` untouched.
std::string parseInputs(std::string_view text, const std::string& file, std::vector<InputRow>& out);
/// Reads and parses `path`; an error naming the file when it cannot be read.
std::string loadInputs(const std::string& path, std::vector<InputRow>& out);

/// The channel's output field.
float& channelOutput(GAircraft& aircraft, Channel channel);

/// Plays a parsed timeline into an aircraft's channels, step by step.
class InputPlayer {
 public:
  explicit InputPlayer(std::vector<InputRow> rows) : rows_(std::move(rows)) {}
  /// Writes every row due by the step that starts at `time` (s), the step being `fixedStep` s long.
  void apply(GAircraft& aircraft, double time, double fixedStep);

 private:
  std::vector<InputRow> rows_;
  std::size_t next_ = 0;
};

}  // namespace wh::lab
