#pragma once
// The ad rotation: steps through the server's list of ad sources
// (pm_interstitial::addcomarray, codes 1 … 6, see AdType) and shows one ad
// every pm_interstitial::adcounter requests. One per run; it keeps its
// counters across scene changes.
//
// One request (LoadAd): count it; on the adcounter-th, show from the current
// source and restart the count; then advance to the next source of the list
// (when it has more than one), so with the list "1,3" and adcounter 2 the
// source alternates and every second request shows an ad. A list entry that
// is not a number is skipped with one log line.
//
// The outside networks (codes 1, 2 and 4) do not exist on the desktop: a show
// from one of them shows nothing, with one log line per code for the run.
// The in-house formats (3, 5) are made from their templates
// (content/resources/Pelmora_ownha.json, pm_ownpagead.json) and report their
// end through handleFailed or onContinue, whichever the show set. When it
// starts it gives the loading screen its ad component (ShowMediatedAdOnLoad).
#include "ads/placement/AdType.h"
#include "engine/core/Component.h"

#include <functional>
#include <optional>
#include <string>

namespace wh {

class ShowAdOnLoad;
class pm_owninterstitial;

class AdsHandler : public Component {
 public:
  ShowAdOnLoad* SA = nullptr;  ///< the video starter on this node
  static inline int Priority_Ad = 1;
  int adccounter = 0;          ///< position in the source list
  float ad_reload_time = 0.0f; ///< s before network 1 loads again (4 after the first)
  bool networkAInitialised = false, videoNetworkInitialised = false, networkBInitialised = false;
  int adcountern = 0;          ///< requests since the last shown ad
  bool preloaded = false;      ///< network 1 has an ad ready
  static inline AdsHandler* Instance = nullptr;
  float loadingAdTimeout = 8.0f;  ///< s of real time the loading screen's ad may take (ShowMediatedAdOnLoad)
  // Set by the ad component of the current show; the first report clears them all.
  std::function<void()> handleFinished, handleSkipped, handleFailed, onContinue;

  /// One ad request; the type of the source that was current before it.
  AdType LoadAd();
  static void Show_Advertizment();
  static AdType GetCurrent() { return static_cast<AdType>(Priority_Ad - 1); }
  bool IsPreloaded() const;
  void change_priority(int code);

  /// The last request started an ad that will report its end (in-house, video).
  bool lastRequestShowing() const { return lastShowing_; }
  /// Ends the in-house ad of the current show, if any, without reporting.
  void cancelShow();
  /// A source code as the server sends it; nothing when it is not a whole number.
  static std::optional<int> parseCode(const std::string& text);
  /// pm_interstitial read the configuration: take its first source if the handler has started.
  static void ConfigurationArrived();
  /// An in-house interstitial closed (or failed, or went with its scene).
  static void InHouseEnded(pm_owninterstitial* ad, bool failed);
  /// The current show's ad ended: runs handleFailed or onContinue once.
  void reportEnd(bool failed);

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void showFrom(int code);
  void initNetworks();
  void scheduleReload();
  void makeInHouse(const char* templateName);
  void noteAbsent(int code);
  void giveLoadingScreenItsAd();

  bool begun_ = false;
  bool lastShowing_ = false;
  pm_owninterstitial* inHouse_ = nullptr;
  bool absentNoted_[7] = {};
};

}  // namespace wh
