/*
 * Picks one of two field-of-view angles for the camera on its node from the window's proportions,
 * and does so at every update, so a resize or rotation of the screen takes effect.
 */
#include "player/cameras/OrientationFieldOfView.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace wh {

void OrientationFieldOfView::start() {
  camera_ = node()->getComponent<Camera>();
  // Sets the angle at once instead of waiting for the first regular update.
  update();
}

void OrientationFieldOfView::update() {
  const Screen* s = engine()->findSystem<Screen>();
  if (!camera_ || !s) return;
  camera_->fieldOfView = s->height > s->width ? portrait : landscape;
}

WH_REGISTER_COMPONENT(OrientationFieldOfView, [](auto& t) {
  t.field("landscape", &OrientationFieldOfView::landscape);
  t.field("portrait", &OrientationFieldOfView::portrait);
});

}  // namespace wh
