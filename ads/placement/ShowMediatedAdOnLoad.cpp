/*
 * Runs one ad request for its owner and ends it through OnCloseCallBack or OnFailCallBack. Show
 * asks AdsHandler for an ad and hooks its callbacks; update ends the wait when the ad takes too
 * long. ended_ lets the first ending win.
 */
#include "ads/placement/ShowMediatedAdOnLoad.h"

#include "ads/placement/AdsHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void ShowMediatedAdOnLoad::Show() {
  error = false;
  ended_ = false;
  timeoutTimer = 0.0f;
  timeoutRunning = true;
  firstRun = false;
  AdsHandler* handler = AdsHandler::Instance;
  if (!handler) {
    Log::warning("ads: no AdsHandler in the run; no ad shown");
    return failStep();
  }
  adType = handler->LoadAd();
  Log::info("Adding Ad callbacks");
  // The callbacks are set only after LoadAd, which may clear them while replacing an earlier ad.
  if (!handler->lastRequestShowing()) return closeStep();
  handler->onContinue = [this] { closeStep(); };
  handler->handleFailed = [this] { failStep(); };
}

void ShowMediatedAdOnLoad::update() {
  if (!timeoutRunning) return;
  // Unscaled time, so a paused or slowed game does not stretch the limit.
  timeoutTimer += engine()->time().unscaledDeltaTime;
  if (timeoutTimer <= timeoutLengthAndriod) return;
  timeoutRunning = false;
  Log::info("Ad time out");
  // Cancelled before closeStep, so the ad cannot report its end afterwards.
  if (AdsHandler::Instance) AdsHandler::Instance->cancelShow();
  closeStep();
}

void ShowMediatedAdOnLoad::closeStep() {
  if (ended_) return;
  ended_ = true;
  Log::info("OnClose Initiated");
  timeoutRunning = false;
  // After a failure, closeStep only stops the timer and marks the end; OnFailCallBack has already
  // run.
  if (error) return;
  Log::info("OnCloseCallBack Initiating");
  OnCloseCallBack();
}

void ShowMediatedAdOnLoad::failStep() {
  if (ended_) return;
  error = true;
  OnFailCallBack();
  closeStep();
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(ShowMediatedAdOnLoad, [](auto& t) {
  t.field("timeoutLengthAndriod", &ShowMediatedAdOnLoad::timeoutLengthAndriod)
      .field("timeoutLengthIos", &ShowMediatedAdOnLoad::timeoutLengthIos)
      .op("Show", &ShowMediatedAdOnLoad::Show);
})
