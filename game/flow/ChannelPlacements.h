#pragma once
// The distribution channel's native ad placements, as the menus and screens
// ask for them ("101" free flight, "103" play or hangar, "105" the test
// placement after play, "106" restart, "108" next). Until a channel layer
// installs itself with setCurrent, the calls go to one that does nothing, so
// the buttons keep their calls where they belong and run without a channel.
#include <string_view>

namespace wh {

class ChannelPlacements {
 public:
  virtual ~ChannelPlacements() = default;
  /// Asks the channel to show native placement `code`; `test` marks the channel's test placement.
  virtual void NativePlacement(std::string_view /*code*/, bool /*test*/ = false) {}

  /// The installed channel, or the one that does nothing.
  static ChannelPlacements& current();
  /// Installs `channel` (not owned; it must outlive its installation); null restores the one that does nothing.
  static void setCurrent(ChannelPlacements* channel);
};

}  // namespace wh
