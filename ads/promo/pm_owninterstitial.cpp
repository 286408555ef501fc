/*
 * Asks for an offer as soon as it starts and reports the end of the show to the rotation, either
 * from the close or, if the node goes first, from onDestroy.
 */
#include "ads/promo/pm_owninterstitial.h"

#include "ads/placement/AdsHandler.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace wh {

void pm_owninterstitial::start() {
  if (instcanvas) instcanvas->setActive(false);
  // A missing server needs no check: loadbanner fails, which closes and reports a failed show.
  loadbanner(0);
}

// Gone with its scene before it closed: the show it belonged to ends as failed.
void pm_owninterstitial::onDestroy() {
  if (!closing()) AdsHandler::InHouseEnded(this, true);
  PromoInterstitial::onDestroy();
}

// Runs inside closenow with closing() already true, so the later onDestroy does not report a
// second time.
void pm_owninterstitial::onClosed(bool failed) { AdsHandler::InHouseEnded(this, failed); }

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(pm_owninterstitial, [](auto& t) {
  t.field("instImage", static_cast<Image* pm_owninterstitial::*>(&pm_owninterstitial::instImage))
      .field("instcanvas", static_cast<Node* pm_owninterstitial::*>(&pm_owninterstitial::instcanvas))
      .op("closenow", &pm_owninterstitial::closenow)
      .op("clicked", &pm_owninterstitial::clicked);
})
