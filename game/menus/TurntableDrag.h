#pragma once
// Turns the hangar's current display model with a drag: a horizontal drag of
// one pixel turns it `degreesPerPixel` about its vertical axis (dragging right
// turns the near side right). Sits on a widget covering the model's part of
// the screen; Hangar.ActivatePlane turns the model back.
//
// It also keeps the 3D stage behind that widget whatever the screen's shape:
// every frame the screen size or the widget moved, `_stage` (the node holding
// the models and their floor) is placed `depth` in front of `_camera` on the
// camera's ray through the widget's centre. So a phone wider than the
// canvas's reference shape still shows the model in its panel.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace wh {

class Camera;
class Hangar;
class Node;

class TurntableDrag : public Component, public PointerHandler {
 public:
  Hangar* _hangar = nullptr;
  float degreesPerPixel = 0.4f;  ///< deg per screen pixel
  Node* _stage = nullptr;        ///< moved behind the widget (may be empty)
  Camera* _camera = nullptr;     ///< the camera that draws the stage
  float depth = 22.0f;           ///< m in front of the camera, along its view

  void lateUpdate() override;

  unsigned pointerEvents() const override;
  void onPointerEvent(const PointerEvent& e) override;

 private:
  Vec3 placedFor_{0, 0, -1};  ///< screen width, height (px) and widget centre x the stage was placed for
  float placedForY_ = -1;
};

}  // namespace wh
