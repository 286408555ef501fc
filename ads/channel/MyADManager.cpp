/*
 * Routes each ad or channel request to the host bridge, or to the game's own dialogs when no host
 * is live. ShowAD is the single path: it records the type, holds back ads without consent, tries
 * the dialogs and last calls the host. The shorthands and the random variant all end there, and so
 * does the alert that follows a failed video.
 */
#include "ads/channel/MyADManager.h"

#include "ads/channel/ChannelDialogs.h"
#include "ads/channel/ChannelHost.h"
#include "ads/channel/ClientIde.h"
#include "ads/channel/JPrivacyPolicy.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <random>

namespace wh {

const char* name(MyADManager::MyAdType t) {
  using T = MyADManager::MyAdType;
  switch (t) {
    case T::ADShowVideo: return "ADShowVideo";
    case T::ADInterstitial: return "ADInterstitial";
    case T::ADShowNative: return "ADShowNative";
    case T::ADShowQuit: return "ADShowQuit";
    case T::YinSiZhengCe: return "YinSiZhengCe";
    case T::ADLogout: return "ADLogout";
    case T::Alert: return "Alert";
    case T::MoreExciting: return "MoreExciting";
  }
  return "?";
}

namespace {
/// With no host to show them, the game's own dialogs stand in for the
/// channel's; true when one did.
bool showOwnDialog(MyADManager::MyAdType type, const std::string& param) {
  using T = MyADManager::MyAdType;
  // Only these four types have a dialog of the game's own; the ad types return false and go on to
  // the host call.
  if (type != T::ADShowQuit && type != T::YinSiZhengCe && type != T::ADLogout && type != T::Alert) return false;
  ChannelDialogs* dialogs = ChannelDialogs::instance();
  if (!dialogs) return false;
  switch (type) {
    case T::ADShowQuit: dialogs->ShowQuitDialog(); break;
    case T::YinSiZhengCe: dialogs->ShowPrivacy(0); break;
    case T::ADLogout: dialogs->ShowLogoutDialog(); break;  // asks before anything is deleted
    default: dialogs->ShowToast(param); break;
  }
  return true;
}
}  // namespace

void MyADManager::ShowAD(MyAdType type, const std::string& param, bool test, std::function<void(bool)> done) {
  Log::info(std::string("ShowAd:") + name(type));
  // Set before the consent check, so it names the last type asked for, even when that request goes
  // no further.
  CurrentAdType = type;
  Engine* engine = Engine::current();
  if (!engine) return;
  ChannelHost& host = engine->system<ChannelHost>();
  // Ads (and the promotion wall) run only after the player agreed to the privacy policy.
  const bool isAd = type == MyAdType::ADShowVideo || type == MyAdType::ADInterstitial ||
                    type == MyAdType::ADShowNative || type == MyAdType::MoreExciting;
  // Quit, privacy policy, logout and alert are not held back: the consent screen itself needs the
  // first two before the player has agreed. A request stopped here does not call done.
  if (isAd && !JPrivacyPolicy::Consented()) {
    Log::info(std::string("ShowAd:") + name(type) + " waits for the privacy consent");
    return;
  }
  if (!host.live() && showOwnDialog(type, param)) return;
  switch (type) {
    case MyAdType::ADShowVideo:
      // The caller's done is moved into the callback because the answer may come after ShowAD has
      // returned. It runs before the alert, and the alert passes through ShowAD again, so it can
      // fall back to the game's toast.
      host.call(ClientIde::Video, param, test, [done = std::move(done)](bool ok, const std::string&) {
        if (done) done(ok);
        if (!ok) MyADManager::Instance().ShowAD(MyAdType::Alert, kVideoFailedText);
      });
      break;
    case MyAdType::ADInterstitial: host.call(ClientIde::Interstitial, {}, true); break;
    case MyAdType::ADShowNative: host.call(ClientIde::Native, param, test); break;
    case MyAdType::ADShowQuit: host.call(ClientIde::Quit); break;
    case MyAdType::YinSiZhengCe: host.call(ClientIde::Yscl); break;
    case MyAdType::ADLogout: host.call(ClientIde::Logout); break;
    case MyAdType::MoreExciting: host.call(ClientIde::MoreExciting); break;
    case MyAdType::Alert: host.call(ClientIde::Alert, param); break;
  }
}

void MyADManager::ShowAdByRandom() {
  // Static, so the generator is seeded at the first call and later calls continue its sequence.
  static std::mt19937 random{std::random_device{}()};
  ShowAdByRandom(std::uniform_int_distribution<int>(0, 99)(random));
}

void MyADManager::ShowAdByRandom(int roll) {
  // The bound is inclusive: 0 to 40 are 41 of the 100 values, so a roll of 40 shows the ad and 41
  // does not.
  if (roll <= 40) ShowAd105();
}

}  // namespace wh
