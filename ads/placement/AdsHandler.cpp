/*
 * Counts ad requests, shows an ad from the current source when the count reaches the configured
 * number, and moves along the source list after each request. Once started, the handler fits the
 * loading screen with its ad component and, a second later, takes its first source from
 * pm_interstitial. An in-house ad is loaded from a template, and its end comes back through
 * InHouseEnded and reportEnd to the callbacks that the requester set after LoadAd. cancelShow ends
 * such an ad without a report.
 */
#include "ads/placement/AdsHandler.h"

#include "ads/placement/AdServerSettings.h"
#include "ads/placement/ShowAdOnLoad.h"
#include "ads/placement/ShowMediatedAdOnLoad.h"
#include "ads/promo/pm_interstitial.h"
#include "ads/promo/pm_owninterstitial.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/LoadingScreen.h"

#include <charconv>

namespace wh {

// One line per absent network for the run (there is one handler per run).
void AdsHandler::noteAbsent(int code) {
  // The range check also guards the array, which has seven places so that codes 1 to 6 index it
  // directly.
  if (code < 1 || code > 6 || absentNoted_[code]) return;
  absentNoted_[code] = true;
  Log::info(fmt::format("ads: source {} is an outside ad network, which this platform does not have; "
                        "it shows nothing",
                        code));
}

// The whole text must be the number: "3" gives 3, while "", "3x", " 3" and a value too large for
// int give nothing.
std::optional<int> AdsHandler::parseCode(const std::string& text) {
  int v = 0;
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, v);
  if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return v;
}

void AdsHandler::awake() { Instance = this; }

void AdsHandler::start() {
  if (node()) node()->root()->dontDestroyOnLoad();
  SA = node() ? node()->getComponent<ShowAdOnLoad>() : nullptr;
  giveLoadingScreenItsAd();
  invoke("AdsHandler.begin", 1.0f, [this] {
    // Set even when there is no server, so that ConfigurationArrived is acted on from now on. A
    // configuration that came earlier is not lost, as showadcompany is read below.
    begun_ = true;
    if (AdServerSettings::server().empty()) return;  // no ads: nothing to say beyond the one line
    Priority_Ad = pm_interstitial::showadcompany;
    Log::info("show company " + std::to_string(Priority_Ad));
    initNetworks();
  }, true);
}

void AdsHandler::giveLoadingScreenItsAd() {
  // The loading screen's template belongs to the game, which knows no ads: its ad component comes from
  // here, and only with an ad server; without one the scene changes go as they would without ads.
  if (AdServerSettings::server().empty()) return;
  if (auto* screen = Pelmora::LoadingScreen::LoadingScreen::instance(); screen && !screen->ad) {
    auto* mediated = screen->node()->addComponent<ShowMediatedAdOnLoad>();
    mediated->timeoutLengthAndriod = mediated->timeoutLengthIos = loadingAdTimeout;
    screen->ad = mediated;
  }
}

void AdsHandler::onDestroy() {
  // Compared first, so that a handler destroyed after another has taken its place does not clear
  // the newer one.
  if (Instance == this) Instance = nullptr;
}

void AdsHandler::ConfigurationArrived() {
  if (!Instance || !Instance->begun_) return;
  Instance->change_priority(pm_interstitial::showadcompany);
}

void AdsHandler::initNetworks() {
  // Network 1 is initialised in any case; the others when they become current.
  if (!networkAInitialised) {
    networkAInitialised = true;
    noteAbsent(1);
  }
  if (Priority_Ad == 2 && !videoNetworkInitialised) {
    videoNetworkInitialised = true;
    noteAbsent(2);
  }
  if (Priority_Ad == 4 && !networkBInitialised) {
    networkBInitialised = true;
    noteAbsent(4);
  }
}

// Network 1 has nothing to reload on this platform: the wait is kept so the
// counters behave as on a device, and nothing is logged.
void AdsHandler::scheduleReload() {
  // The first wait uses the starting value of ad_reload_time, 0 s by default; once it has run,
  // later waits take 4 s.
  invoke("AdsHandler.reload", ad_reload_time, [this] { ad_reload_time = 4.0f; }, true);
}

bool AdsHandler::IsPreloaded() const { return !(Priority_Ad == 1 && !preloaded); }

void AdsHandler::change_priority(int code) {
  Priority_Ad = code;
  initNetworks();
  if (code == 1) scheduleReload();
}

AdType AdsHandler::LoadAd() {
  // Kept before the rotation moves on, because both the show and the returned type belong to the
  // source that was current at the request.
  const int p = Priority_Ad;
  // Cleared first, so a request that shows nothing does not repeat the previous request's answer.
  lastShowing_ = false;
  // With adcounter 2, list "1,3", source 1 and position 0, the first request counts to 1, shows
  // nothing, moves to 3 and returns NetworkA. The second counts to 2, shows source 3, resets the
  // count, wraps to position 0 and returns InHouse.
  if (++adcountern >= pm_interstitial::adcounter) {
    adcountern = 0;
    showFrom(p);
  }
  const auto& list = pm_interstitial::addcomarray;
  if (list.size() > 1) {
    // At most one pass over the list, so a list without a single number ends the loop and leaves
    // the current source unchanged.
    for (std::size_t tries = 0; tries < list.size(); ++tries) {
      adccounter = (adccounter + 1) % static_cast<int>(list.size());
      const std::string& entry = list[static_cast<std::size_t>(adccounter)];
      if (std::optional<int> code = parseCode(entry)) {
        change_priority(*code);
        break;
      }
      Log::warning("ads: the rotation's source \"" + entry + "\" is not a number; skipped");
    }
  }
  return static_cast<AdType>(p - 1);
}

void AdsHandler::Show_Advertizment() {
  if (Instance) Instance->LoadAd();
}

void AdsHandler::showFrom(int code) {
  switch (code) {
    case 2:
      noteAbsent(2);
      // Without a video starter on the node, lastShowing_ stays false and the requester closes at
      // once.
      if (SA) lastShowing_ = SA->ShowAd();
      return;
    case 3: return makeInHouse("Pelmora_ownha");
    case 4:
      noteAbsent(4);
      return;
    case 5: return makeInHouse("pm_ownpagead");
    case 6: return;
    default:
      // Network 1 and any unknown code.
      Log::info(std::string("ads: interstitial preloaded: ") + (preloaded ? "yes" : "no"));
      preloaded = false;
      noteAbsent(1);
      scheduleReload();
      return;
  }
}

void AdsHandler::makeInHouse(const char* templateName) {
  Engine* e = engine();
  if (!e) return;
  const std::string file = ContentPaths::resolve(std::string("resources/") + templateName + ".json");
  SceneFileResult r = SceneFile::load(file, e);
  // A load without errors can still yield no node, and front() below needs at least one.
  if (!r.ok() || r.roots.empty()) {
    Log::error(std::string("ads: template ") + templateName + ": " + (r.ok() ? file + ": no node" : r.error));
    return;
  }
  auto* ad = r.roots.front()->getComponentInChildren<pm_owninterstitial>(true);
  if (!ad) {
    Log::error(file + ": the template carries no pm_owninterstitial");
    return;
  }
  // The earlier ad is ended without a report before the new one is recorded. This also clears the
  // callbacks, so a requester must set its own after LoadAd, not before.
  if (inHouse_) cancelShow();
  inHouse_ = ad;
  lastShowing_ = true;
  // The scene takes over the node here; inHouse_ is only a plain pointer into it, and InHouseEnded
  // must clear it when the ad goes.
  e->activeScene().adopt(std::move(r.roots.front()));
}

void AdsHandler::cancelShow() {
  // Callbacks and inHouse_ are cleared before closenow, so if closing leads to InHouseEnded, the
  // ad no longer matches and nothing is reported.
  handleFinished = handleSkipped = handleFailed = onContinue = nullptr;
  if (pm_owninterstitial* ad = inHouse_) {
    inHouse_ = nullptr;
    ad->closenow();
  }
}

void AdsHandler::InHouseEnded(pm_owninterstitial* ad, bool failed) {
  // An ad that was cancelled or replaced is no longer the recorded one, so its late report cannot
  // end the current show.
  if (!Instance || Instance->inHouse_ != ad) return;
  Instance->inHouse_ = nullptr;
  Instance->reportEnd(failed);
}

void AdsHandler::reportEnd(bool failed) {
  // Copied out before the clearing and run last, so the callback can start another show and set
  // new callbacks without losing them. A second report finds them empty and does nothing.
  auto fn = failed ? handleFailed : onContinue;
  handleFinished = handleSkipped = handleFailed = onContinue = nullptr;
  if (fn) fn();
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(AdsHandler, [](auto& t) {
  t.field("SA", &AdsHandler::SA)
      .field("loadingAdTimeout", &AdsHandler::loadingAdTimeout)
      .op("LoadAd", &AdsHandler::LoadAd);
})
