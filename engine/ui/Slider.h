#pragma once
// A value between minValue and maxValue set by pressing or dragging along the
// slider. `fillRect` (stretched from the start to the value) and `handleRect`
// (placed at the value) are nodes below the slider; the pointer maps onto the
// handle's parent rectangle (else the fill's parent, else the slider's own).
// A change of value runs onValueChanged and raises valueChanged; writing the
// same value again does nothing. An action whose argument is null (in scene
// files "argument": null) is given the new value.
#include "engine/core/ActionList.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace wh {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Node* fillRect = nullptr;
  Node* handleRect = nullptr;
  ActionList onValueChanged;
  Event<float> valueChanged;

  void setValue(float v);
  void setValueWithoutNotify(float v);
  void SetValue(float v) { setValue(v); }
  float normalizedValue() const;
  void setNormalizedValue(float n);

  unsigned pointerEvents() const override;
  void onPointerEvent(const PointerEvent& e) override;
  void refresh() override;

 private:
  float clampValue(float v) const;
  void setFromPointer(Vec2 screen);
};

}  // namespace wh
