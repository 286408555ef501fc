#pragma once
// The channel's buttons on a screen. ADEvent asks the host for the channel's
// settings when it starts and shows the privacy, more-games, e-mail and
// log-out buttons as they say; MyADEvent shows its privacy and log-out buttons
// by ClientIdeMessage's flags; AdShowIcon shows its node when the channel
// shows an ad icon; JADMask keeps its view hidden.
#include "ads/channel/ChannelHost.h"
#include "engine/core/Component.h"

namespace wh {

class Node;
class Text;

class ADEvent : public Component {
 public:
  static constexpr const char* kMailPrefix = "客服邮箱:";  ///< "support e-mail:"
  static constexpr const char* kStartScene = "StartScene";  ///< the channel's start screen, where a build has one

  Node* yinsiButton = nullptr;
  Node* moreGamesButton = nullptr;
  Node* mailButton = nullptr;
  Node* logoutButton = nullptr;
  Text* mailLabel = nullptr;

  void start() override;
  void onDestroy() override;

  void More();
  void yinsi();
  void Quit();
  void OnOtherEvent();
  /// The channel's start screen (or, in a build without one, the first scene) and native ad "105".
  void PlayGame();
  /// Deletes everything saved, after the game's own confirmation when no host is there.
  void Logout();

  void apply(const ChannelObj& c);

 private:
  Event<const ChannelObj&>::Id subscription_ = 0;
};

class MyADEvent : public Component {
 public:
  Node* yinsiButton = nullptr;
  Node* logoutButton = nullptr;

  void start() override;
  void ShowAd101();
  void ShowAd103();
  void ShowAd105();
  void ShowAd108();
  void ShowYszc();
  void ShowQuit();
  void ShowADLogout();
  /// The scene with build index 0.
  void GotoMain();
};

class AdShowIcon : public Component {
 public:
  void start() override;
  void onDestroy() override;

 private:
  Event<const ChannelObj&>::Id subscription_ = 0;
};

class JADMask : public Component {
 public:
  Node* view = nullptr;
  void start() override;
};

/// In the first scene: shows the privacy consent screen when something that
/// needs consent runs (a channel host named for this run, or an ad server set)
/// and the player has not agreed yet. With neither, nothing asks for consent
/// and nothing is shown.
class PrivacyConsentPrompt : public Component {
 public:
  void start() override;
};

}  // namespace wh
