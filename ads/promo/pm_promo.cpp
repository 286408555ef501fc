/*
 * Carries an offer through a chain of callbacks: loadbanner sends the request, offerArrived judges
 * the answer, and the picture's callback shows it and reports the impression. Derived classes
 * steer the chain through kind, onAnswer and showPicture, and finish it in onNoOffer or fail.
 * spotid, adid and blink belong to the offer last shown; the impression and the click read them,
 * so they change only once a new picture is there.
 */
#include "ads/promo/pm_promo.h"

#include "ads/placement/AdServerSettings.h"
#include "ads/promo/pm_interstitial.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/FileTime.h"
#include "engine/services/KeyValueStore.h"
#include "game/save/PlayerPrefsHelper.h"
#include "engine/services/WebPicture.h"
#include "engine/services/WebRequestPump.h"
#include "engine/ui/Image.h"

namespace wh {

namespace {
// An offer answer is a few hundred bytes; a picture at most a few hundred kB.
constexpr WebLimits kAnswerLimits{10000, 64u << 10};
const WebPictureLimits kPictureLimits{{10000, 4u << 20}, 2048L * 2048L};
}  // namespace

// The class-wide address is filled by pm_interstitial::awake; while it is empty the configured
// server is used instead.
std::string pm_promo::base() const {
  const std::string& b = kind().banner ? pm_interstitial::houseadslinkbanner : pm_interstitial::houseadslink;
  return b.empty() ? AdServerSettings::server() : b;
}

bool pm_promo::waitForConsent(std::function<void()> retry) {
  if (AdServerSettings::consent()) return false;
  // The retry comes back here every quarter of a second, so the note is logged only the first
  // time.
  if (!waitNoted_)
    Log::info(std::string(kind().name) + ": waiting for the player's privacy consent before asking the ad server");
  waitNoted_ = true;
  later(kConsentPollSeconds, std::move(retry));
  return true;
}

void pm_promo::send(const std::string& query, std::function<void(const WebAnswer&)> answer) {
  // Offers and install checks have already waited for consent, but the impression and the click
  // come straight here. On this return `answer` is dropped without being called.
  if (!AdServerSettings::consent()) {
    Log::warning(std::string(kind().name) + ": nothing is sent to the ad server without the player's privacy consent");
    return;
  }
  if (Engine* e = engine()) e->system<WebRequestPump>();
  std::weak_ptr<bool> alive = alive_;
  WebRequests::get(
      base() + kind().script + query,
      [alive, answer = std::move(answer)](const WebAnswer& a) {
        if (alive.lock() && answer) answer(a);
      },
      kAnswerLimits);
}

void pm_promo::later(float seconds, std::function<void()> fn) {
  std::weak_ptr<bool> alive = alive_;
  invoke("pm_promo", seconds, [alive, fn = std::move(fn)] {
    if (alive.lock()) fn();
  }, true);
}

void pm_promo::loadbanner(int start) {
  if (base().empty()) return fail(std::string(kind().name) + ": no ad server");
  if (waitForConsent([this, start] { loadbanner(start); })) return;
  // With kMaxOffers = 8, offers 0 to 7 are asked for; start = 8 ends the search, so a server that
  // keeps naming installed apps cannot hold it in a loop.
  if (start >= kMaxOffers) {
    Log::info(fmt::format("{}: every one of the {} offers is for an installed app; no offer shown", kind().name,
                          kMaxOffers));
    return onNoOffer();
  }
  offer_ = start;
  const std::string url = base() + kind().script;
  send(PromoQuery::current().load(start), [this, start, url](const WebAnswer& a) { offerArrived(start, url, a); });
}

void pm_promo::offerArrived(int start, const std::string& url, const WebAnswer& a) {
  if (!a.succeeded) return fail(std::string(kind().name) + ": " + a.error);
  PromoAnswer offer;
  if (std::string why = PromoAnswer::parse(a.text(), offer); !why.empty())
    return fail(std::string(kind().name) + ": " + url + ": " + why);
  // Comes before the "zero" test, so an answer without an offer still delivers the settings it
  // carries.
  if (!onAnswer(offer)) return;
  if (offer.packed == "zero") return onNoOffer();
  // The next offer is asked for from a timer, which spaces the requests out instead of sending
  // them back to back.
  if (isAppInstalled(offer.packed)) return later(kInstalledRetrySeconds, [this, start] { loadbanner(start + 1); });
  std::string why;
  // Checked before the download, so a refused address is never requested.
  if (!allowedPictureAddress(offer.image, &why))
    return fail(std::string(kind().name) + ": picture " + offer.image + " refused: " + why);
  if (Engine* e = engine()) e->system<WebRequestPump>();
  std::weak_ptr<bool> alive = alive_;
  WebPicture::get(
      offer.image,
      [this, alive, offer](PictureRef pic, const std::string& error) {
        if (!alive.lock()) return;
        if (!pic) return fail(std::string(kind().name) + ": picture refused: " + error);
        // Stored before showPicture, because overrides read the show time-out from offerAnswer().
        offerAnswer_ = offer;
        bannerimg = pic;
        if (instImage) instImage->setPicture(pic);
        showPicture();
        spotid = offer.spotid;
        adid = offer.adid;
        blink = offer.link;
        // Comes after spotid and adid are set; sent earlier, it would report the previous offer's
        // ids, or empty ones.
        impressionok();
      },
      kPictureLimits);
}

void pm_promo::impressionok() {
  send(PromoQuery::current().impression(spotid, adid, kind().adidInRequests), nullptr);
}

void pm_promo::clicked() {
  Log::info("click");
  makeclick();
}

void pm_promo::makeclick() {
  // The answer's content is ignored, so a click the server failed to take still opens the link. A
  // refused link is only logged, and afterClick runs in both cases.
  send(PromoQuery::current().click(spotid, adid, kind().adidInRequests), [this](const WebAnswer&) {
    std::string why;
    if (allowedLink(blink, &why))
      LinkOpener::open(blink);
    else
      Log::warning(std::string(kind().name) + ": link refused: " + why);
    afterClick();
  });
}

void pm_promo::storeShowTimeout(int minutes) {
  KeyValueStore& store = KeyValueStore::shared();
  const std::int64_t now = FileTime::toUnixSeconds(FileTime::now());
  // Minutes become seconds in 64 bits, so a large value does not overflow in the product: 30
  // minutes at second 1000 gives 1000 + 1800 = 2800.
  store.setInt(PlayerPrefsHelper::kPmInstShowTimeoutKey, static_cast<std::int32_t>(now + std::int64_t{minutes} * 60));
  store.flush();
}

// By default no app counts as installed, so the first offer with a usable picture is shown;
// interstitials override this with a real look-up.
bool pm_promo::isAppInstalled(const std::string&) { return false; }

void pm_promo::onDestroy() { *alive_ = false; }

}  // namespace wh
