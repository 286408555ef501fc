#pragma once
// A cross-promotion picture inside a menu widget: pm_banner asks
// "/loadbannerrec.php", pm_moregames "/loadbanner.php" (and stores the show
// time-out like the launch interstitial). The picture widget is enabled once
// a picture arrives; a tap sends the click, opens the link and loads offer 1.
// No installed-app check. A failed answer hides the picture and ends.
#include "ads/promo/pm_promo.h"

namespace wh {

class pm_banner : public pm_promo {
 public:
  void awake() override;
  void start() override;
  void closenow() override;
  /// The tap on the picture.
  void OnClick() { clicked(); }

 protected:
  Kind kind() const override { return {"pm_banner", "/loadbannerrec.php", true, true}; }
  void onNoOffer() override {}
  void showPicture() override;
  void afterClick() override { loadbanner(1); }
  void fail(const std::string& why) override;
};

class pm_moregames : public pm_banner {
 public:
  Node* instcanvas = nullptr;

 protected:
  Kind kind() const override { return {"pm_moregames", "/loadbanner.php", true, true}; }
  void showPicture() override;
};

}  // namespace wh
