#pragma once
// The channel's settings as the game's screens read them, kept up to date
// from the host, and the host's answers by the names it sends them under.
#include "ads/channel/ChannelHost.h"
#include "game/flow/MonoSingleton.h"

namespace wh {

class ClientIdeMessage : public MonoSingleton<ClientIdeMessage> {
 public:
  bool moreGames = false, ysclBtn = false, showMail = false, showAdIcon = false, showLogout = false, showExit = false;
  bool showAdView = false, showAdIconView = false;

  void callMsg(std::uint64_t id, const std::string& info);
  void callFail(std::uint64_t id, const std::string& info);
  void callChannel(const std::string& json);

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void apply(const ChannelObj& c);
  Event<const ChannelObj&>::Id subscription_ = 0;
};

}  // namespace wh
