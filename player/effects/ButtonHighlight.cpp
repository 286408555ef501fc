/*
 * Copies one of the button's colours into the label at the moment of enabling or disabling;
 * nothing is written unless both are set.
 */
#include "player/effects/ButtonHighlight.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace wh {

void ButtonHighlight::onEnable() {
  if (_text && _button) _text->color = _button->pressedColor;
}

void ButtonHighlight::onDisable() {
  if (_text && _button) _text->color = _button->normalColor;
}

WH_REGISTER_COMPONENT(ButtonHighlight, [](auto& t) {
  t.field("_text", &ButtonHighlight::_text);
  t.field("_button", &ButtonHighlight::_button);
});

}  // namespace wh
