/*
 * Passes button presses on to the rotation; the numbered buttons share showSource and differ only
 * in the source code they hand it.
 */
#include "ads/placement/pm_adtester.h"

#include "ads/placement/AdsHandler.h"
#include "engine/core/TypeRegistry.h"

namespace wh {

void pm_adtester::showad() { AdsHandler::Show_Advertizment(); }

// Does nothing while the rotation has no instance. The priority is changed first, so that LoadAd
// runs with the chosen source.
void pm_adtester::showSource(int code) {
  if (!AdsHandler::Instance) return;
  AdsHandler::Instance->change_priority(code);
  AdsHandler::Instance->LoadAd();
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(pm_adtester, [](auto& t) {
  t.op("showad", &pm_adtester::showad)
      .op("showad1", &pm_adtester::showad1)
      .op("showad2", &pm_adtester::showad2)
      .op("showad3", &pm_adtester::showad3)
      .op("showad4", &pm_adtester::showad4)
      .op("showad5", &pm_adtester::showad5);
})
