/*
 * Holds one process-wide channel pointer with a shared do-nothing fallback, so current() has an
 * object before any install.
 */
#include "game/flow/ChannelPlacements.h"

namespace wh {
namespace {
ChannelPlacements& none() {
  static ChannelPlacements nothing;
  return nothing;
}
ChannelPlacements* installed = nullptr;
}  // namespace

ChannelPlacements& ChannelPlacements::current() { return installed ? *installed : none(); }
void ChannelPlacements::setCurrent(ChannelPlacements* channel) { installed = channel; }

}  // namespace wh
