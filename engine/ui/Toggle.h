#pragma once
// An on/off control: a click flips `isOn`. `graphic` (the check mark node) is
// shown exactly while on. A change runs onValueChanged and raises
// valueChanged; an action whose argument is null (in scene files
// "argument": null) is given the new state.
#include "engine/core/ActionList.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace wh {

class Toggle : public Selectable {
 public:
  bool isOn = true;
  Node* graphic = nullptr;
  ActionList onValueChanged;
  Event<bool> valueChanged;

  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  void SetIsOn(bool on) { setIsOn(on); }

  unsigned pointerEvents() const override;
  void onPointerEvent(const PointerEvent& e) override;
  void refresh() override;
};

}  // namespace wh
