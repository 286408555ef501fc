/*
 * Mirrors the channel host's settings into plain flags that screens can read, and forwards answers
 * to the host. OnStart copies the current settings once and then subscribes, so later changes go
 * through the same apply; OnDestroy ends the subscription.
 */
#include "ads/channel/ClientIdeMessage.h"

namespace wh {

void ClientIdeMessage::OnStart() {
  ChannelHost& host = engine()->system<ChannelHost>();
  apply(host.settings());
  // The callback captures this, so the subscription must not outlive the component.
  subscription_ = host.OnChannel.add([this](const ChannelObj& c) { apply(c); });
}

void ClientIdeMessage::OnDestroy() {
  // Zero stands for no subscription, as when OnStart never ran.
  if (subscription_) engine()->system<ChannelHost>().OnChannel.remove(subscription_);
  subscription_ = 0;
  MonoSingleton<ClientIdeMessage>::OnDestroy();
}

void ClientIdeMessage::apply(const ChannelObj& c) {
  moreGames = c.moreGames;
  ysclBtn = c.ysclBtn;
  showMail = c.showMail;
  showAdIcon = c.showAdIcon;
  showLogout = c.showLogout;
  showExit = c.showExit;
}

void ClientIdeMessage::callMsg(std::uint64_t id, const std::string& info) { engine()->system<ChannelHost>().callMsg(id, info); }
void ClientIdeMessage::callFail(std::uint64_t id, const std::string& info) {
  engine()->system<ChannelHost>().callFail(id, info);
}
void ClientIdeMessage::callChannel(const std::string& json) { engine()->system<ChannelHost>().callChannel(json); }

WH_REGISTER_COMPONENT(ClientIdeMessage, [](auto& t) {
  t.field("showAdView", &ClientIdeMessage::showAdView);
  t.field("showAdIconView", &ClientIdeMessage::showAdIconView);
})

}  // namespace wh
