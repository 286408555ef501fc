// The menus' and screens' native placements, and the native ad after a
// toggled panel (ActiveStateToggler), go to the channel's host through
// MyADManager from the moment the ads library loads.
#include "ads/channel/MyADManager.h"
#include "game/flow/ChannelPlacements.h"
#include "player/effects/ActiveStateToggler.h"

#include <string>

namespace wh {
namespace {

class ChannelAdPlacements final : public ChannelPlacements {
 public:
  void NativePlacement(std::string_view code, bool test) override {
    MyADManager::Instance().ShowAD(MyADManager::MyAdType::ADShowNative, std::string(code), test);
  }
};

ChannelAdPlacements g_placements;
const bool g_installed = [] {
  ChannelPlacements::setCurrent(&g_placements);
  ActiveStateToggler::Toggled.add([](bool) { MyADManager::Instance().ShowAd105(); });
  return true;
}();

}  // namespace
}  // namespace wh
