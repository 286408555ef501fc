/*
 * Decides at launch whether to show an offer or only fetch the configuration, and publishes that
 * configuration in class-wide fields. awake copies the ids and server address there, where
 * PromoQuery::current and pm_promo::base read them; start then chooses the request. Both kinds of
 * answer pass through onAnswer, so the rotation gets its settings even when no picture is shown.
 */
#include "ads/promo/pm_interstitial.h"

#include "ads/placement/AdServerSettings.h"
#include "ads/placement/AdsHandler.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/FileTime.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/save/PlayerPrefsHelper.h"

namespace wh {

void pm_interstitial::sizeFor(bool landscape, float picture[2], float reference[2]) {
  const float longSide = 1024.0f, shortSide = 768.0f;
  reference[0] = landscape ? longSide : shortSide;
  reference[1] = landscape ? shortSide : longSide;
  picture[0] = reference[0] * 0.96f;
  picture[1] = reference[1] * 0.96f;
}

void pm_interstitial::awake() {
  GAndroidPushNotId = AndroidPushNotId;
  GBundleId = BundleId;
  houseadslink = houseadslinkbanner = AdServerSettings::serverOrNote();
}

void pm_interstitial::start() {
  // The root outlives a scene change, so a request still under way can finish after the first
  // scene is gone.
  if (node()) node()->root()->dontDestroyOnLoad();
  const std::int64_t now = FileTime::toUnixSeconds(FileTime::now());
  // The desktop window is landscape.
  float picture[2], reference[2];
  sizeFor(true, picture, reference);
  if (instcanvas)
    if (auto* canvas = instcanvas->getComponent<Canvas>()) canvas->referenceResolution = {reference[0], reference[1]};
  if (instImage)
    if (auto* rt = instImage->node()->getComponent<RectTransform>()) {
      rt->sizeDelta = {picture[0], picture[1]};
      rt->changed();
    }
  if (instcanvas) instcanvas->setActive(false);
  // Closes before the launch flag below is touched, so a launch without a server does not count as
  // the first.
  if (houseadslink.empty()) return closenow();

  KeyValueStore& store = KeyValueStore::shared();
  // The stored time has to lie strictly in the past: with 1000 stored, an offer is asked for from
  // second 1001 on, and at 1000 only the install check runs.
  if (store.getInt(PlayerPrefsHelper::kPmInstSecondTimeKey) == 1 &&
      store.getInt(PlayerPrefsHelper::kPmInstShowTimeoutKey) < now) {
    loadbanner(0);
  } else {
    store.setInt(PlayerPrefsHelper::kPmInstSecondTimeKey, 1);
    // Written out before the request, so the flag does not depend on an answer ever coming.
    store.flush();
    installcheck();
  }
}

bool pm_interstitial::onAnswer(const PromoAnswer& answer) {
  // parse accepts an answer without this element; here it is required, and the settings already
  // published stay untouched.
  if (!answer.hasAdcounter) {
    fail("pm_interstitial: " + houseadslink + kind().script + ": no \"adcounter\" element");
    return false;
  }
  addcomarray.clear();
  // "3,5" gives "3" (from 0, comma 1), then "5" (from 2, comma taken as the size 3), and from = 4
  // ends the loop. "3," gives "3" and an empty entry, because from may equal the size.
  for (std::size_t from = 0; from <= answer.showadcompany.size();) {
    const std::size_t comma = std::min(answer.showadcompany.find(',', from), answer.showadcompany.size());
    addcomarray.push_back(answer.showadcompany.substr(from, comma - from));
    from = comma + 1;
  }
  // An empty list still passes the loop once and leaves one empty entry, which is dropped here.
  if (answer.showadcompany.empty()) addcomarray.clear();
  showadcompany = addcomarray.empty() ? 0 : AdsHandler::parseCode(addcomarray.front()).value_or(0);
  for (int i = 0; i < 3; ++i) GNetworkIds[i] = answer.networkIds[i];
  adcounter = answer.adcounter;
  // Called last, once the source list, network ids and counter are all in place.
  AdsHandler::ConfigurationArrived();
  return true;
}

void pm_interstitial::showPicture() {
  PromoInterstitial::showPicture();
  // The time-out starts when the picture is shown; an offer that never gets this far does not
  // delay the next one.
  storeShowTimeout(offerAnswer().showtimeout);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(pm_interstitial, [](auto& t) {
  t.field("BundleId", &pm_interstitial::BundleId)
      .field("BundleIdIos", &pm_interstitial::BundleIdIos)
      .field("networkA_android", &pm_interstitial::networkA_android)
      .field("networkA_ios", &pm_interstitial::networkA_ios)
      .field("videoNetwork_android", &pm_interstitial::videoNetwork_android)
      .field("videoNetwork_ios", &pm_interstitial::videoNetwork_ios)
      .field("videoNetwork_zone", &pm_interstitial::videoNetwork_zone)
      .field("networkB_android", &pm_interstitial::networkB_android)
      .field("networkB_ios", &pm_interstitial::networkB_ios)
      .field("AndroidPushNotId", &pm_interstitial::AndroidPushNotId)
      .field("instImage", static_cast<Image* pm_interstitial::*>(&pm_interstitial::instImage))
      .field("instcanvas", static_cast<Node* pm_interstitial::*>(&pm_interstitial::instcanvas))
      .op("closenow", &pm_interstitial::closenow)
      .op("clicked", &pm_interstitial::clicked);
})

