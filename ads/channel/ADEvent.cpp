/*
 * Connects the channel's buttons in a scene to the channel. Visibility comes from the
 * ChannelHost's settings or from ClientIdeMessage, while most presses go straight to MyADManager,
 * which is looked up afresh each time. Components that follow the settings apply the current ones
 * at start, then subscribe to OnChannel, and must unsubscribe when destroyed.
 */
#include "ads/channel/ADEvent.h"

#include "ads/channel/ChannelDialogs.h"
#include "ads/channel/ClientIde.h"
#include "ads/channel/ClientIdeMessage.h"
#include "ads/channel/JPrivacyPolicy.h"
#include "ads/channel/MyADManager.h"
#include "ads/placement/AdServerSettings.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace wh {

namespace {
// Accepts null so that a scene can leave out buttons it does not have.
void show(Node* n, bool shown) {
  if (n) n->setActive(shown);
}
ChannelHost& host(Component& c) { return c.engine()->system<ChannelHost>(); }
}  // namespace

void ADEvent::start() {
  // The settings already held are applied first, because without a host no later ones arrive.
  // Subscribing before the request below ensures that the reply finds a listener.
  apply(host(*this).settings());
  subscription_ = host(*this).OnChannel.add([this](const ChannelObj& c) { apply(c); });
  host(*this).call(ClientIde::ChannelInfo);
}

void ADEvent::onDestroy() {
  // The handler captures this, so it must be gone before the component is. An id of 0 means that
  // start never subscribed or that the handler is already removed.
  if (subscription_) host(*this).OnChannel.remove(subscription_);
  subscription_ = 0;
}

void ADEvent::apply(const ChannelObj& c) {
  show(yinsiButton, c.ysclBtn);
  show(moreGamesButton, c.moreGames);
  show(mailButton, c.showMail);
  show(logoutButton, c.showLogout);
  if (mailLabel) mailLabel->text = std::string(kMailPrefix) + c.mail;
}

void ADEvent::More() { MyADManager::Instance().ShowAD(MyADManager::MyAdType::MoreExciting); }
void ADEvent::yinsi() { MyADManager::Instance().ShowYszc(); }
void ADEvent::Quit() { MyADManager::Instance().ShowQuit(); }
void ADEvent::OnOtherEvent() { MyADManager::Instance().ShowQuit(); }

void ADEvent::PlayGame() {
  SceneManager& scenes = engine()->scenes();
  // A negative index means the build has no such scene, in which case build index 0 is loaded
  // instead.
  if (scenes.indexOf(kStartScene) >= 0)
    scenes.loadScene(kStartScene);
  else
    scenes.loadScene(0);
  MyADManager::Instance().ShowAd105();
}

void ADEvent::Logout() {
  ChannelDialogs* dialogs = ChannelDialogs::instance();
  if (!dialogs) return;
  // This asks live(), not connected(), so a host that has gone counts as absent and the player
  // gets the confirmation dialog. Its yes leads to the same ChannelDialogs::Logout that a live
  // host reaches directly.
  if (host(*this).live())
    dialogs->Logout();
  else
    dialogs->ShowLogoutDialog();
}

void MyADEvent::start() {
  // The flags are read once, so settings that arrive later do not change these buttons. Without a
  // ClientIdeMessage both stay hidden.
  const ClientIdeMessage* m = ClientIdeMessage::Instance();
  show(yinsiButton, m && m->ysclBtn);
  show(logoutButton, m && m->showLogout);
}
void MyADEvent::ShowAd101() { MyADManager::Instance().ShowAd101(); }
void MyADEvent::ShowAd103() { MyADManager::Instance().ShowAd103(); }
void MyADEvent::ShowAd105() { MyADManager::Instance().ShowAd105(); }
void MyADEvent::ShowAd108() { MyADManager::Instance().ShowAd108(); }
void MyADEvent::ShowYszc() { MyADManager::Instance().ShowYszc(); }
void MyADEvent::ShowQuit() { MyADManager::Instance().ShowQuit(); }
void MyADEvent::ShowADLogout() { MyADManager::Instance().ShowADLogout(); }
void MyADEvent::GotoMain() { engine()->scenes().loadScene(0); }

void AdShowIcon::start() {
  node()->setActive(host(*this).settings().showAdIcon);
  // The subscription belongs to the component and not to the node's active state, so later
  // settings can bring back an icon that was hidden here.
  subscription_ = host(*this).OnChannel.add([this](const ChannelObj& c) { node()->setActive(c.showAdIcon); });
}
void AdShowIcon::onDestroy() {
  if (subscription_) host(*this).OnChannel.remove(subscription_);
  subscription_ = 0;
}

void JADMask::start() { show(view, false); }

void PrivacyConsentPrompt::start() {
  if (JPrivacyPolicy::Consented()) return;
  // connected() stays true after a named host has gone, so consent is still asked for in that run.
  // Only a run with no host link and an empty ad server setting skips the prompt.
  if (!host(*this).connected() && AdServerSettings::server().empty()) return;
  if (ChannelDialogs* dialogs = ChannelDialogs::instance()) dialogs->ShowPrivacy(0);
}

// Each string is a registered name separate from the C++ identifier, so renaming a member does not
// rename its entry.
WH_REGISTER_COMPONENT(ADEvent, [](auto& t) {
  t.field("yinsiButton", &ADEvent::yinsiButton);
  t.field("moreGamesButton", &ADEvent::moreGamesButton);
  t.field("mailButton", &ADEvent::mailButton);
  t.field("logoutButton", &ADEvent::logoutButton);
  t.field("mailLabel", &ADEvent::mailLabel);
  t.op("More", &ADEvent::More);
  t.op("yinsi", &ADEvent::yinsi);
  t.op("Quit", &ADEvent::Quit);
  t.op("OnOtherEvent", &ADEvent::OnOtherEvent);
  t.op("PlayGame", &ADEvent::PlayGame);
  t.op("Logout", &ADEvent::Logout);
})
WH_REGISTER_COMPONENT(MyADEvent, [](auto& t) {
  t.field("yinsiButton", &MyADEvent::yinsiButton);
  t.field("logoutButton", &MyADEvent::logoutButton);
  t.op("ShowAd101", &MyADEvent::ShowAd101);
  t.op("ShowAd103", &MyADEvent::ShowAd103);
  t.op("ShowAd105", &MyADEvent::ShowAd105);
  t.op("ShowAd108", &MyADEvent::ShowAd108);
  t.op("ShowYszc", &MyADEvent::ShowYszc);
  t.op("ShowQuit", &MyADEvent::ShowQuit);
  t.op("ShowADLogout", &MyADEvent::ShowADLogout);
  t.op("GotoMain", &MyADEvent::GotoMain);
})
WH_REGISTER_COMPONENT(AdShowIcon, [](auto&) {})
WH_REGISTER_COMPONENT(JADMask, [](auto& t) { t.field("view", &JADMask::view); })
WH_REGISTER_COMPONENT(PrivacyConsentPrompt, [](auto&) {})

}  // namespace wh
