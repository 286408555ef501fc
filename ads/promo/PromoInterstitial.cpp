/*
 * Holds the game still under a full-screen picture and leads a tap, a finished install check and a
 * failure to the same closenow. paused_ says that a time scale is waiting to be given back,
 * closing_ lets the close run once, and failed_ carries the outcome to onClosed.
 */
#include "ads/promo/PromoInterstitial.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/WebRequests.h"

namespace wh {

void PromoInterstitial::installcheck() {
  if (base().empty()) return fail(std::string(kind().name) + ": no ad server");
  if (waitForConsent([this] { installcheck(); })) return;
  const std::string url = base() + kind().script;
  send(PromoQuery::current().installCheck(spotid, adid, kind().adidInRequests), [this, url](const WebAnswer& a) {
    if (!a.succeeded) return fail(std::string(kind().name) + ": " + a.error);
    PromoAnswer answer;
    if (std::string why = PromoAnswer::parse(a.text(), answer); !why.empty())
      return fail(std::string(kind().name) + ": " + url + ": " + why);
    // The handler may itself fail and close; the closenow below then returns at once.
    onInstallCheckAnswer(answer);
    closenow();
  });
}

void PromoInterstitial::showPicture() {
  if (instcanvas) instcanvas->setActive(true);
  // A second call must not save the time scale again: it would store the 0 set here, and closing
  // would leave the game frozen.
  if (paused_) return;
  Engine* e = engine();
  if (!e) return;
  foundTimeScale_ = e->time().timeScale;
  e->time().timeScale = 0.0f;
  paused_ = true;
}

void PromoInterstitial::closenow() {
  if (closing_) return;
  closing_ = true;
  if (Engine* e = engine(); e && paused_) e->time().timeScale = foundTimeScale_;
  paused_ = false;
  later(0.05f, [this] {
    if (instcanvas) instcanvas->setActive(false);
    Node::destroy(node());
  });
  onClosed(failed_);
}

void PromoInterstitial::fail(const std::string& why) {
  Log::error(why);
  // Set before closenow, which hands it to onClosed.
  failed_ = true;
  closenow();
}

bool PromoInterstitial::isAppInstalled(const std::string& bundleID) {
  if (bundleID.empty()) return false;
  return InstalledApps::isInstalled(bundleID);
}

}  // namespace wh
