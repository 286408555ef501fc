#pragma once
// The in-house interstitial on demand: made by the rotation (AdsHandler,
// source 3 from the template "Pelmora_ownha", source 5 from "pm_ownpagead"),
// it asks "/loadbannerown.php" for an offer, shows it over a game that
// stands still and destroys its node when closed. Its install check,
// impression and click carry no "&adid=". Whichever way it ends, it tells
// the rotation once (AdsHandler::InHouseEnded), so the loading screen's ad
// show ends with it.
#include "ads/promo/PromoInterstitial.h"

namespace wh {

class pm_owninterstitial : public PromoInterstitial {
 public:
  void start() override;
  void onDestroy() override;

 protected:
  Kind kind() const override { return {"pm_owninterstitial", "/loadbannerown.php", false, false}; }
  void onClosed(bool failed) override;
};

}  // namespace wh
