/*
 * Maps pointer events to one of three states and paints the texts and images with that state's
 * colour. The mask from pointerEvents names the four kinds that onPointerEvent handles, so the two
 * must change together.
 */
#include "player/effects/ChangeTextColor.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace wh {

void ChangeTextColor::SetState(TextState state) {
  // Repeated events write nothing, so a colour set from elsewhere stays until the state really
  // changes.
  if (state == currentState) return;
  currentState = state;
  const Vec4& c = state == TextState::PointDown    ? PointDownColor
                  : state == TextState::PointEnter ? PointEnterColor
                                                   : NormalColor;
  for (Text* t : textArray)
    if (t) t->color = c;
  for (Image* i : imageArray)
    if (i) i->color = c;
}

unsigned ChangeTextColor::pointerEvents() const {
  return pointerBit(PointerEventKind::Enter) | pointerBit(PointerEventKind::Exit) |
         pointerBit(PointerEventKind::Down) | pointerBit(PointerEventKind::Up);
}

void ChangeTextColor::onPointerEvent(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEventKind::Enter: SetState(TextState::PointEnter); break;
    case PointerEventKind::Down: SetState(TextState::PointDown); break;
    case PointerEventKind::Exit:
    // A release gives Normal even with the pointer still over the button; the hover colour needs
    // another Enter.
    case PointerEventKind::Up: SetState(TextState::Normal); break;
    default: break;
  }
}

WH_REGISTER_COMPONENT(ChangeTextColor, [](auto& t) {
  t.field("textArray", &ChangeTextColor::textArray);
  t.field("imageArray", &ChangeTextColor::imageArray);
  t.field("NormalColor", &ChangeTextColor::NormalColor);
  t.field("PointEnterColor", &ChangeTextColor::PointEnterColor);
  t.field("PointDownColor", &ChangeTextColor::PointDownColor);
});

}  // namespace wh
