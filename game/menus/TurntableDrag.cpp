/*
 * Does two independent jobs for the hangar display: drag events turn the current model, and a late
 * update places the stage on the camera ray through the widget's centre. The placement is cached
 * and redone only when the screen size or that centre changes.
 */
#include "game/menus/TurntableDrag.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/TypeRegistry.h"
#include "game/menus/Hangar.h"

namespace wh {

unsigned TurntableDrag::pointerEvents() const {
  return pointerBit(PointerEventKind::BeginDrag) | pointerBit(PointerEventKind::Drag) |
         pointerBit(PointerEventKind::EndDrag);
}

void TurntableDrag::onPointerEvent(const PointerEvent& e) {
  if (e.kind != PointerEventKind::Drag || !_hangar) return;
  // The new turn multiplies from the left, so it is about the parent's vertical axis even if the
  // model is tilted. A drag of 50 pixels at 0.4 gives 20 degrees.
  if (Node* model = _hangar->CurrentModel())
    model->setLocalRotation(euler(Vec3(0, e.delta.x * degreesPerPixel, 0)) * model->localRotation());
}

void TurntableDrag::lateUpdate() {
  auto* rt = node()->getComponent<RectTransform>();
  Engine* e = engine();
  if (!_stage || !_camera || !rt || !e) return;
  const CanvasSystem& canvas = e->system<CanvasSystem>();
  const float w = static_cast<float>(canvas.screenWidth()), h = static_cast<float>(canvas.screenHeight());
  if (w <= 0 || h <= 0) return;
  const LocalRect& r = rt->rect();
  const Vec3 centre = node()->transformPoint({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0});  // screen px
  // The initial width of 0 cannot match a real screen, so the first valid frame places the stage.
  // Moving the camera or changing `depth` alone does not.
  if (placedFor_ == Vec3(w, h, centre.x) && placedForY_ == centre.y) return;
  placedFor_ = Vec3(w, h, centre.x);
  placedForY_ = centre.y;
  Vec3 origin, direction;
  _camera->viewportPointToRay({centre.x / w, centre.y / h}, w / h, origin, direction);
  // Dividing by this cosine measures `depth` along the view axis, not along the ray: at 0.5 a
  // depth of 22 needs 44 along the ray. Values near zero or below are refused, as the distance
  // would explode or turn negative.
  const float along = glm::dot(direction, _camera->node()->forward());
  if (along <= 1e-3f) return;
  _stage->setPosition(_camera->node()->position() + direction * (depth / along));
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(TurntableDrag, [](auto& t) {
  t.field("_hangar", &TurntableDrag::_hangar);
  t.field("degreesPerPixel", &TurntableDrag::degreesPerPixel);
  t.field("_stage", &TurntableDrag::_stage);
  t.field("_camera", &TurntableDrag::_camera);
  t.field("depth", &TurntableDrag::depth);
})
