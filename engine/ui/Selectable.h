#pragma once
// Base of the pointer-driven controls (Button, Toggle, Slider): the
// interactable flag and a colour transition of the target graphic (the Image
// on the same node unless set): normal, highlighted (pointer over), pressed,
// disabled. A control is interactable when its flag is set and every opacity
// group above it (up to one that ignores its parents) is interactable. A
// non-interactable control still catches the pointer (it is not see-through)
// but does nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace wh {

class CanvasSystem;
class Graphic;

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Graphic* targetGraphic = nullptr;  ///< null: the Image on this node
  Vec4 normalColor{1, 1, 1, 1};
  Vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool isInteractable() const;
  bool isPressed() const { return pressed_; }
  bool isHovered() const { return hovered_; }
  void setInteractable(bool on) { interactable = on; }
  /// The colour the transition gives the target graphic now.
  Vec4 currentTransitionColor() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  ~Selectable() override;
  unsigned pointerEvents() const override;
  void onPointerEvent(const PointerEvent& e) override;
  /// Layout step (CanvasSystem): applies the transition colour and the
  /// control's visuals (slider fill, toggle mark).
  virtual void refresh();

 protected:
  Graphic* target() const;
  bool pressed_ = false;
  bool hovered_ = false;

 private:
  friend class CanvasSystem;
  CanvasSystem* enlistedIn_ = nullptr;  ///< the system that refreshes it while enabled
};

}  // namespace wh
