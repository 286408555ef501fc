/*
 * Switches on a popup node for the first instance to start; `_once` is shared by all instances and
 * is set even when that one has no node.
 */
#include "ads/video/VideoPopup.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void VideoPopup::start() {
  if (_once) return;
  _once = true;
  if (_videoPopup) _videoPopup->setActive(true);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(VideoPopup, [](auto& t) { t.field("_videoPopup", &VideoPopup::_videoPopup); })
