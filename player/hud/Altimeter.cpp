/*
 * Feeds the player node's height to the label and the slider. fixedUpdate() supplies the reading,
 * and show() does the output, so it can also be called without a player.
 */
#include "player/hud/Altimeter.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace wh {

void Altimeter::start() {
  if (!_label) _label = node()->getComponent<Text>();
  if (!_player) _player = engine()->findWithTag("Player");
}

void Altimeter::fixedUpdate() {
  if (!_player) _player = engine()->findWithTag("Player");
  if (!_player) return;
  show(_player->position().y);
}

void Altimeter::show(float metres) {
  // The field and slider take the exact height; only the label waits for a new whole metre, as
  // from 12.4 to 12.6.
  _altitude = metres;
  if (_altimeterSlider) _altimeterSlider->setValueWithoutNotify(metres);
  shown_.show(_label, static_cast<double>(metres), _format);
}

WH_REGISTER_COMPONENT(Altimeter, [](auto& t) {
  t.field("_format", &Altimeter::_format);
  t.field("_altimeterSlider", &Altimeter::_altimeterSlider);
  t.field("_player", &Altimeter::_player);
  t.field("_label", &Altimeter::_label);
  t.field("_altitude", &Altimeter::_altitude);
});

}  // namespace wh
