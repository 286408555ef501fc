#pragma once
// The full-screen half of the cross-promotion, shared by pm_interstitial and
// pm_owninterstitial: the picture on its own canvas over a game that stands
// still, the install check, and the close.
//
// Showing sets the time scale to 0; closing gives back the time scale it
// found, so an interstitial over a paused game leaves it paused. A close
// hides the canvas and destroys the node 0.05 s (real time) later.
#include "ads/promo/pm_promo.h"

namespace wh {

class Node;

class PromoInterstitial : public pm_promo {
 public:
  Node* instcanvas = nullptr;  ///< the full-screen canvas node

  /// Sends the install check, reads the answer (pm_interstitial: the
  /// rotation's configuration), then closes.
  void installcheck();
  void closenow() override;
  bool isAppInstalled(const std::string& bundleID) override;
  /// The picture is up and the game stands still under it.
  bool showing() const { return paused_; }
  bool closing() const { return closing_; }

 protected:
  void onNoOffer() override { installcheck(); }
  void showPicture() override;
  void afterClick() override { closenow(); }
  void fail(const std::string& why) override;
  /// The install check's answer (already parsed), before the close.
  virtual void onInstallCheckAnswer(const PromoAnswer&) {}
  /// Closed (failed: after an error), once.
  virtual void onClosed(bool /*failed*/) {}

 private:
  bool paused_ = false;
  bool closing_ = false;
  bool failed_ = false;
  float foundTimeScale_ = 1.0f;
};

}  // namespace wh
