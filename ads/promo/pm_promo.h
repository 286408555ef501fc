#pragma once
// What the four cross-promotion components share: asking the ad server for an
// offer, showing its picture, reporting the impression and the click, and
// opening the promoted app's link.
//
// One offer: load n → (no offer: the kind's end) → (promoted app installed:
// offer n + 1 after 0.2 s, at most kMaxOffers in all) → picture downloaded
// and shown → "spotid", "adid", "link" kept → impression sent. A tap sends
// the click, then opens the link if it is https or a store page.
//
// Nothing is asked of the ad server before the player agreed to the privacy
// policy (AdServerSettings::consent): until then an offer or install check
// waits, looking again every kConsentPollSeconds, and goes out once the
// player agrees on the privacy screen.
//
// Every answer that fails (no server, not XML, no "banner", a refused or
// oversized picture) ends the component with one error line and cleans up:
// interstitials destroy their node, banners hide their picture.
#include "ads/promo/PromoAnswer.h"
#include "engine/core/Component.h"
#include "engine/ui/UiDrawList.h"

#include <memory>
#include <string>

namespace wh {

class Image;
struct WebAnswer;

class pm_promo : public Component {
 public:
  Image* instImage = nullptr;  ///< the picture widget
  PictureRef bannerimg;
  std::string blink;  ///< address opened on a tap
  std::string spotid;
  std::string adid;

  /// The promoted-app loop's bound: offers 0 … kMaxOffers − 1 are asked for.
  static constexpr int kMaxOffers = 8;
  static constexpr float kInstalledRetrySeconds = 0.2f;  ///< s of real time before the next offer
  static constexpr float kConsentPollSeconds = 0.25f;    ///< s of real time between looks at the consent

  void loadbanner(int start = 0);
  void impressionok();
  /// Logs "click", then makeclick().
  void clicked();
  void makeclick();
  virtual void closenow() = 0;
  virtual bool isAppInstalled(const std::string& bundleID);
  /// The offer number asked for last (tests).
  int offerAsked() const { return offer_; }

  void onDestroy() override;

 protected:
  struct Kind {
    const char* name;      ///< for the log
    const char* script;    ///< "/loadbanner.php"
    bool banner;           ///< uses houseadslinkbanner
    bool adidInRequests;   ///< "&adid=" in install check, impression and click
  };
  virtual Kind kind() const = 0;
  /// "packed" is "zero", or the offers ran out.
  virtual void onNoOffer() = 0;
  /// The picture is in instImage: make it visible.
  virtual void showPicture() = 0;
  /// After the click's answer and the link.
  virtual void afterClick() = 0;
  /// The offer's answer arrived; false stops (an error was logged).
  virtual bool onAnswer(const PromoAnswer&) { return true; }
  /// Ends after a failure that `why` names (already with the address).
  virtual void fail(const std::string& why) = 0;

  /// The server's base address for this kind; empty when there is none.
  std::string base() const;
  /// Without the player's consent: says so once, calls `retry` after
  /// kConsentPollSeconds and is true (the caller sends nothing now).
  bool waitForConsent(std::function<void()> retry);
  /// GET base + script + query; the answer runs only while this component
  /// lives. Without consent nothing is sent (logged).
  void send(const std::string& query, std::function<void(const WebAnswer&)> answer);
  /// The answer of the offer being shown.
  const PromoAnswer& offerAnswer() const { return offerAnswer_; }
  /// "pminstshowtimeout" = now + minutes (Unix seconds): no launch interstitial before then.
  static void storeShowTimeout(int minutes);
  /// A call after `seconds` of real time, only while this component lives.
  void later(float seconds, std::function<void()> fn);

 private:
  void offerArrived(int start, const std::string& url, const WebAnswer& a);

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int offer_ = -1;
  PromoAnswer offerAnswer_;
  bool waitNoted_ = false;
};

}  // namespace wh
