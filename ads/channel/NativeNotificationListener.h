#pragma once
// Reacts to a tapped notification while enabled: "opengame" opens the store
// page of the app named in "actioninfo", "openurl" opens "actioninfo" when it
// is an https address; anything else is ignored. Its node survives scene changes.
#include "ads/channel/ChannelHost.h"
#include "engine/core/Component.h"

namespace wh {

class NativeNotificationListener : public Component {
 public:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

  void OnNotification(const ChannelHost::Notification& n);

 private:
  Event<const ChannelHost::Notification&>::Id subscription_ = 0;
};

}  // namespace wh
