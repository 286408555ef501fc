/*
 * Listens for the host's notifications while enabled and opens the link that a notification's
 * action asks for. onEnable and onDisable add and remove the one subscription, and OnNotification
 * does the work from the notification's key and value pairs.
 */
#include "ads/channel/NativeNotificationListener.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/UrlOpener.h"
#include "engine/services/WebRequests.h"

namespace wh {

void NativeNotificationListener::awake() { node()->dontDestroyOnLoad(); }

void NativeNotificationListener::onEnable() {
  // The guard keeps a repeated enable from subscribing twice, which would open each link twice.
  if (!subscription_)
    subscription_ = engine()->system<ChannelHost>().OnNotification.add(
        [this](const ChannelHost::Notification& n) { OnNotification(n); });
}

void NativeNotificationListener::onDisable() {
  if (subscription_) engine()->system<ChannelHost>().OnNotification.remove(subscription_);
  // Back to zero, or the next onEnable would not subscribe.
  subscription_ = 0;
}

void NativeNotificationListener::OnNotification(const ChannelHost::Notification& n) {
  auto field = [&](const char* key) {
    auto it = n.find(key);
    // A missing key reads as empty text, so a notification without an action matches neither
    // branch.
    return it == n.end() ? std::string() : it->second;
  };
  const std::string action = field("action");
  if (action == "opengame")
    UrlOpener::open("market://details?id=" + WebRequests::escape(field("actioninfo")), {"market"}, "Notification");
  else if (action == "openurl")
    UrlOpener::open(field("actioninfo"), {"https"}, "Notification");
}

WH_REGISTER_COMPONENT(NativeNotificationListener, [](auto&) {})

}  // namespace wh
