#pragma once
// The launch interstitial: a full-screen picture of one of the publisher's
// other apps, shown at most once per "showtimeout" minutes and never on the
// first launch, and the fetch of the rotation's configuration (AdsHandler).
//
// Start: "pminstsecondtime" = 1 and "pminstshowtimeout" (Unix seconds) in the
// past → offer 0 from "/loadbanner.php"; otherwise the install check only,
// which fetches the configuration without showing anything. Either way the
// node is destroyed once it closes; the configuration stays for the run.
#include "ads/promo/PromoInterstitial.h"

#include <string>
#include <vector>

namespace wh {

class pm_interstitial : public PromoInterstitial {
 public:
  std::string BundleId;      ///< the app's own package id
  std::string BundleIdIos;
  // The outside networks' ids per platform; kept for their set-up, never logged.
  std::string networkA_android, networkA_ios, videoNetwork_android, videoNetwork_ios, videoNetwork_zone,
      networkB_android, networkB_ios;
  std::string AndroidPushNotId;

  // Class-wide: the run's, shared with the rotation and the other pm_ components.
  static inline std::string GBundleId;
  static inline std::string GAndroidPushNotId;
  static inline std::string GNetworkIds[3];  ///< from the server's answer
  static inline int showadcompany = 0;
  static inline std::vector<std::string> addcomarray;
  static inline int adcounter = 0;
  static inline std::string houseadslink;
  static inline std::string houseadslinkbanner;

  /// Picture size, canvas units, and the canvas reference resolution for the
  /// orientation: landscape 983.04 × 737.28 on 1024 × 768 (96 %), portrait the other way.
  static void sizeFor(bool landscape, float picture[2], float reference[2]);

  void awake() override;
  void start() override;

 protected:
  Kind kind() const override { return {"pm_interstitial", "/loadbanner.php", false, true}; }
  bool onAnswer(const PromoAnswer& answer) override;
  void onInstallCheckAnswer(const PromoAnswer& answer) override { onAnswer(answer); }
  void showPicture() override;
};

}  // namespace wh
