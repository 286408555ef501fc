#pragma once
// What the loading screen needs from an ad component on its node: show an
// ad, and report once per show that it closed or failed.
#include "engine/core/Event.h"

namespace wh::Pelmora::LoadingScreen {

class IShowAd {
 public:
  virtual ~IShowAd() = default;

  /// Run when the ad cannot be shown or fails; add returns the id to remove it by.
  Event<> OnFailCallBack;
  /// Run when the shown ad is closed.
  Event<> OnCloseCallBack;

  virtual void Show() = 0;
  /// Runs the close actions as if the ad had closed.
  virtual void InvokeClose() { OnCloseCallBack(); }
  /// Begins fetching the next ad.
  virtual void Preload() {}
  void ClearFailCallBack() { OnFailCallBack.clear(); }
  void ClearCloseCallBack() { OnCloseCallBack.clear(); }
};

}  // namespace wh::Pelmora::LoadingScreen
