/*
 * Keeps a menu's picture widget hidden until an offer's picture has arrived, and hides it again
 * after a failure. start asks for offer 0, the shared offer code calls showPicture or fail, and
 * the component stays in place either way, so a tap can load another offer.
 */
#include "ads/promo/pm_banner.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace wh {

// The widget stays empty until a picture arrives; fields set after creation are caught again at start.
void pm_banner::awake() {
  if (instImage) instImage->setEnabled(false);
}

void pm_banner::start() {
  if (instImage && !bannerimg) instImage->setEnabled(false);
  // Without a server the widget just stays empty; loadbanner would log an error.
  if (!base().empty()) loadbanner(0);
}

void pm_banner::closenow() {
  later(0.05f, [this] { Node::destroy(node()); });
}

void pm_banner::showPicture() {
  if (instImage) instImage->setEnabled(true);
}

void pm_banner::fail(const std::string& why) {
  Log::error(why);
  if (instImage) instImage->setEnabled(false);
}

void pm_moregames::showPicture() {
  pm_banner::showPicture();
  // The launch interstitial reads the same stored time, so a picture shown here postpones it too.
  storeShowTimeout(offerAnswer().showtimeout);
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(pm_banner, [](auto& t) {
  // The member is declared in pm_promo, so its pointer has that class's type until the cast.
  t.field("instImage", static_cast<Image* pm_banner::*>(&pm_banner::instImage)).op("OnClick", &pm_banner::OnClick).op("closenow", &pm_banner::closenow);
})
WH_REGISTER_COMPONENT(pm_moregames, [](auto& t) {
  t.field("instImage", static_cast<Image* pm_moregames::*>(&pm_moregames::instImage))
      .field("instcanvas", static_cast<Node* pm_moregames::*>(&pm_moregames::instcanvas))
      .op("OnClick", &pm_moregames::OnClick)
      .op("closenow", &pm_moregames::closenow);
})
