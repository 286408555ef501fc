#pragma once
// The loading screen's ad component: each Show() is one request to the
// rotation (AdsHandler), and ends exactly once, with the close actions or
// the fail actions, at the latest `timeoutLengthAndriod` seconds of real
// time after it began.
//
// idle → timing (Show) → ended (the ad closed, failed, or the time-out) → idle.
// A request that shows nothing (not the n-th, or a source this platform
// lacks) ends at once with the close actions. At the time-out the pending
// in-house ad is called off, so it never appears over the next scene.
#include "ads/placement/AdType.h"
#include "engine/core/Component.h"
#include "game/flow/IShowAd.h"

namespace wh {

class ShowMediatedAdOnLoad : public Component, public Pelmora::LoadingScreen::IShowAd {
 public:
  bool firstRun = true;
  bool error = false;
  AdType adType = AdType::NetworkA;
  bool timeoutRunning = false;
  float timeoutTimer = 0.0f;          ///< s of real time since the show began
  float timeoutLengthAndriod = 8.0f;  ///< s; the one used
  float timeoutLengthIos = 8.0f;      ///< s

  void Show() override;
  void update() override;

 private:
  void closeStep();
  void failStep();

  bool ended_ = true;
};

}  // namespace wh
