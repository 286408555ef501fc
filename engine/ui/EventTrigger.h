#pragma once
// Binds pointer events of its node to scene actions and C++ handlers: a
// brake button's press and release, a drag pad's begin, move and end. It takes
// only the kinds that have an action or a handler, so other kinds pass on to
// the ancestors.
#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"

#include <array>

namespace wh {

class EventTrigger : public Component, public PointerHandler {
 public:
  ActionList pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag, pointerEnter, pointerExit;

  Event<const PointerEvent&>& on(PointerEventKind kind) { return events_[static_cast<std::size_t>(kind)]; }

  void awake() override;
  unsigned pointerEvents() const override;
  void onPointerEvent(const PointerEvent& e) override;

 private:
  const ActionList& actions(PointerEventKind kind) const;
  std::array<Event<const PointerEvent&>, 8> events_;
};

}  // namespace wh
